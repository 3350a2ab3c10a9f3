# Runs check_layers.cmake on small trees made here, one include each, and
# fails unless it refuses exactly the includes that run back up.
#   cmake -DCHECKER=<check_layers.cmake> -DWORK=<scratch folder> -P layering_cases.cmake
if(NOT CHECKER OR NOT WORK)
  message(FATAL_ERROR "layering_cases.cmake needs -DCHECKER and -DWORK")
endif()

# file | its include line | refused (1) or allowed (0)
set(cases
  "files/block.h|#include \"core/mpeg/frame_header.h\"|1"
  "files/block.cpp|#include <tags/tag_record.h>|1"
  "files/deep/seek.cpp|#include \"ui/window/cutter_dlg.h\"|1"
  "core/cutter.cpp|#include \"tags/tag_record.h\"|1"
  "core/cutter.cpp|  #  include \"job/cut_job.h\"|1"
  "core/cutter.h|#include \"cli/main.h\"|1"
  "tags/record.cpp|#include \"core/mpeg/trailing_tags.h\"|1"
  "tags/record.cpp|#include \"job/cut_job.h\"|1"
  "job/cut_job.cpp|#include \"ui/window/cut_messages.h\"|1"
  "job/cut_job.cpp|#include \"cli/time_text.h\"|1"
  "cli/main.cpp|#include \"ui/window/cutter_dlg.h\"|1"
  "core/cutter.cpp|#include \"files/source_file.h\"|0"
  "core/cutter.cpp|#include \"core/tags_in_frames.h\"|0"
  "core/cutter.cpp|// no #include \"tags/tag_record.h\" here|0"
  "tags/record.cpp|#include \"files/id3v1_block.h\"|0"
  "job/cut_job.cpp|#include \"core/exact/shared_walk.h\"|0"
  "job/cut_job.cpp|#include \"tags/rich_tags.h\"|0"
  "cli/main.cpp|#include \"job/cut_job.h\"|0"
  "ui/window/cutter_dlg.cpp|#include \"cli/time_text.h\"|0"
  "tests/core/cut_test.cpp|#include \"tags/tag_record.h\"|0"
  "core/mpeg/side_info.cpp|#include \"core/walk/frame_walk.h\"|1"
  "core/walk/frame_walk.cpp|#include \"core/exact/exact_plan.h\"|1"
  "core/exact/single_cut.cpp|#include \"core/fixed_rate/segment_cutter.h\"|1"
  "core/fixed_rate/segment_cutter.cpp|#include \"core/exact/exact_plan.h\"|1"
  "core/shape/fade_shape.cpp|#include \"core/exact/exact_plan.h\"|1"
  "core/exact/single_cut.cpp|#include \"core/shape/fade_shape.h\"|0"
  "core/exact/single_cut.cpp|#include \"core/mpeg/side_info.h\"|0"
  "ui/kit/time_field.cpp|#include \"ui/window/cutter_dlg.h\"|1"
  "ui/player/media_player.cpp|#include \"ui/strip/wave_strip.h\"|1"
  "ui/window/cutter_dlg.cpp|#include \"ui/app/cutter_app.h\"|1"
  "ui/window/cutter_dlg.cpp|#include \"ui/player/media_player.h\"|0"
  "core/join/seam_plan.cpp|#include \"core/exact/exact_plan.h\"|1"
  "core/exact/single_cut.cpp|#include \"core/join/seam_plan.h\"|1"
  "core/join/seam_frames.cpp|#include \"core/mpeg/side_info.h\"|0"
  "job/join_job.cpp|#include <lame/lame.h>|1"
  "core/mpeg/frame_crc.cpp|#include <lame/lame.h>|1"
  "decode/seam_encoder.cpp|#include <lame/lame.h>|0"
)

set(wrong 0)
set(index 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 1 include)
  list(GET parts 2 refused)
  math(EXPR index "${index} + 1")
  set(tree "${WORK}/case${index}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${path}" "${include}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CHECKER}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(refused)
    string(FIND "${err}" "${path} includes a layer above its own" named)
    if(rc EQUAL 0 OR named EQUAL -1)
      message(SEND_ERROR "not refused: ${path}: ${include}\n${err}")
      math(EXPR wrong "${wrong} + 1")
    endif()
  elseif(NOT rc EQUAL 0)
    message(SEND_ERROR "refused, but allowed: ${path}: ${include}\n${err}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} of ${index} cases judged wrongly")
endif()
message(STATUS "${index} cases judged as expected")

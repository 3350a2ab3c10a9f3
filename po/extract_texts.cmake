# Writes the catalogs' template: every text the programs show, found where
# the code keeps it.
#   cmake -DSOURCE_DIR=<source tree> -DGENERATED_DIR=<build>/generated
#         -DCXX=<C++ compiler> -DOUTPUT=<file.pot> -P extract_texts.cmake
# - The window's texts are the literals of res/'s headers, each in the
#   preprocessed form the program holds (macros such as the media layer's
#   name joined in, for Linux and for Windows), those holding a character
#   beyond ASCII: names, units and numbers stay as they are.
# - The command line's texts are the literals marked Tr("...") in cli/, core/,
#   job/, parts/ and lang/; DescribeCutResult's (core/cut_result.cpp) are every
#   literal there.
# - A text written in ui/ itself is marked UiText("...") or _("...").
# - The desktop entry's Name, GenericName, Comment and Keywords, and the
#   metainfo's name, summary and description, as msgfmt --desktop and --xml
#   translate them.
foreach(var SOURCE_DIR GENERATED_DIR CXX OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "extract_texts.cmake needs -D${var}=...")
  endif()
endforeach()
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGGREP msggrep REQUIRED)
find_program(MSGCAT msgcat REQUIRED)

get_filename_component(work "${OUTPUT}" DIRECTORY)
set(work "${work}/.extract-texts")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

file(GLOB res_headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/res/*.h")
list(SORT res_headers)
set(includer "")
foreach(header IN LISTS res_headers)
  string(APPEND includer "#include \"${header}\"\n")
endforeach()
file(WRITE "${work}/res_texts.cpp" "${includer}")

set(xgettext_common --from-code=UTF-8 --no-wrap --add-comments --package-name=Corvane
                    --msgid-bugs-address= --copyright-holder=)
set(res_pots "")
foreach(platform linux windows)
  set(define "")
  if(platform STREQUAL "windows")
    set(define -D_WIN32)
  endif()
  # -C keeps the comments, which become the translators' notes.
  execute_process(
    COMMAND "${CXX}" -std=c++17 -E -C -P ${define} -I "${SOURCE_DIR}" -I "${GENERATED_DIR}"
            "${work}/res_texts.cpp"
    OUTPUT_FILE "${work}/res_${platform}.ii" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the preprocessor failed on res/'s headers")
  endif()
  execute_process(
    COMMAND "${XGETTEXT}" ${xgettext_common} --language=C++ --extract-all --no-location
            -o "${work}/res_${platform}_all.pot" "${work}/res_${platform}.ii"
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "xgettext failed on res/'s texts")
  endif()
  # Only texts with a character beyond ASCII: not the controls' names.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8
            "${MSGGREP}" --no-wrap --msgid -E -e "[^ -~]" -o "${work}/res_${platform}.pot"
            "${work}/res_${platform}_all.pot"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msggrep failed on res/'s texts")
  endif()
  list(APPEND res_pots "${work}/res_${platform}.pot")
endforeach()

file(GLOB_RECURSE marked RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/cli/*.cpp" "${SOURCE_DIR}/cli/*.h"
     "${SOURCE_DIR}/core/*.cpp" "${SOURCE_DIR}/job/*.cpp" "${SOURCE_DIR}/parts/*.cpp"
     "${SOURCE_DIR}/lang/*.cpp"
     "${SOURCE_DIR}/ui/*.cpp" "${SOURCE_DIR}/ui/*.h")
list(SORT marked)
execute_process(
  COMMAND "${XGETTEXT}" ${xgettext_common} --language=C++ --add-location=file -k -kTr -kUiText
          -k_ -o "${work}/marked.pot" ${marked}
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
execute_process(
  COMMAND "${XGETTEXT}" ${xgettext_common} --language=C++ --add-location=file --extract-all
          -o "${work}/results.pot" core/cut_result.cpp
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed_too)
if(failed OR failed_too)
  message(FATAL_ERROR "xgettext failed on the command line's texts")
endif()

# xgettext knows a metainfo file by its name.
configure_file("${SOURCE_DIR}/res/org.example.corvane.metainfo.xml.in"
               "${work}/org.example.corvane.metainfo.xml" COPYONLY)
execute_process(
  COMMAND "${XGETTEXT}" ${xgettext_common} --language=Desktop --add-location=file
          -o "${work}/desktop.pot" res/corvane.desktop.in
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
execute_process(
  COMMAND "${XGETTEXT}" ${xgettext_common} --no-location -o "${work}/metainfo.pot"
          "${work}/org.example.corvane.metainfo.xml"
  RESULT_VARIABLE failed_too)
if(failed OR failed_too)
  message(FATAL_ERROR "xgettext failed on the desktop entry or the metainfo")
endif()

set(parts ${res_pots})
foreach(pot marked results desktop metainfo)
  if(EXISTS "${work}/${pot}.pot")
    list(APPEND parts "${work}/${pot}.pot")
  endif()
endforeach()
execute_process(
  COMMAND "${MSGCAT}" --no-wrap --use-first -o "${OUTPUT}" ${parts}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msgcat failed joining the texts")
endif()
file(REMOVE_RECURSE "${work}")

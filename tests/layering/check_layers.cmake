# Fails when a source file includes a header of a layer above its own.
#   cmake -DROOT=<source tree> -P check_layers.cmake
# From the bottom up: files/, then core/ and tags/ side by side, decode/
# (libmpg123, libebur128 and libmp3lame, whose <lame/...> headers no other
# layer includes) above core/, then parts/ (the plan of a source's parts)
# and job/, then cli/ and ui/ on top, with lang/ (the catalogs' machinery)
# at the bottom beside files/. Each rule names a folder and what it must not
# include; a folder not named here is not checked.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers.cmake needs -DROOT=<source tree>")
endif()

set(rules
  "files:core|tags|decode|parts|job|cli|ui|lame"
  "core:tags|decode|parts|job|cli|ui|lame"
  "tags:core|decode|parts|job|cli|ui|lame"
  "decode:tags|parts|job|cli|ui"
  "parts:decode|job|cli|ui|lame"
  "job:cli|ui|lame"
  "cli:ui|lame"
  "ui:lame"
  # The catalogs' machinery is at the very bottom, beside files/: any layer
  # may mark its messages for translation, and it uses nothing of theirs.
  "lang:files|core|tags|decode|parts|job|cli|ui|res"
  # core/'s rooms: the format below all, the walk above it, the engines on
  # top and apart from each other; shaping serves the exact engine. The
  # join's plan and its seams' frames stand on the format alone.
  "core/mpeg:core/walk|core/shape|core/fixed_rate|core/exact|core/join"
  "core/walk:core/shape|core/fixed_rate|core/exact|core/join"
  "core/shape:core/walk|core/fixed_rate|core/exact|core/join"
  "core/fixed_rate:core/shape|core/exact|core/join"
  "core/exact:core/fixed_rate|core/join"
  "core/join:core/walk|core/shape|core/fixed_rate|core/exact"
  # ui/'s rooms: the kit below all, the inputs, the player and the strip on
  # it beside each other, the window above them, the application on top.
  "ui/kit:ui/inputs|ui/player|ui/strip|ui/window|ui/app"
  "ui/inputs:ui/player|ui/strip|ui/window|ui/app"
  "ui/player:ui/inputs|ui/strip|ui/window|ui/app"
  "ui/strip:ui/inputs|ui/player|ui/window|ui/app"
  "ui/window:ui/app"
)

set(broken 0)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 above)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      message(SEND_ERROR "${source} includes a layer above its own: ${line}")
      math(EXPR broken "${broken} + 1")
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) run against the layering")
endif()
message(STATUS "the layering holds")

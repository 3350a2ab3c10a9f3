# Fails when a catalog is incomplete or the template misses a text the code
# shows.
#   cmake -DSOURCE_DIR=<source tree> -DGENERATED_DIR=<build>/generated
#         -DCXX=<C++ compiler> -DWORK=<scratch folder> -P check_catalogs.cmake
# - Every po/<language>.po compiles with msgfmt --check, which also holds each
#   translation's printf directives to its text's, and msgfmt --statistics
#   counts no untranslated and no fuzzy entry.
# - Every text of the template has its entry in every catalog (msgcmp).
# - The template holds every text the code shows today: extracted afresh, as
#   `--target pot` would, none is missing from po/corvane.pot.
foreach(var SOURCE_DIR GENERATED_DIR CXX WORK)
  if(NOT ${var})
    message(FATAL_ERROR "check_catalogs.cmake needs -D${var}=...")
  endif()
endforeach()
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)

set(po "${SOURCE_DIR}/po")
set(template "${po}/corvane.pot")
file(GLOB catalogs "${po}/*.po")
list(LENGTH catalogs count)
if(count EQUAL 0)
  message(FATAL_ERROR "po/ holds no catalog")
endif()

set(broken 0)
foreach(catalog IN LISTS catalogs)
  get_filename_component(name "${catalog}" NAME)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${MSGFMT}" --check --statistics -o /dev/null
            "${catalog}"
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(SEND_ERROR "${name} does not compile cleanly:\n${said}")
    math(EXPR broken "${broken} + 1")
  elseif(said MATCHES "untranslated|fuzzy")
    message(SEND_ERROR "${name} is not complete: ${said}")
    math(EXPR broken "${broken} + 1")
  endif()
  execute_process(
    COMMAND "${MSGCMP}" "${catalog}" "${template}"
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(SEND_ERROR "${name} lacks texts of the template:\n${said}")
    math(EXPR broken "${broken} + 1")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DGENERATED_DIR=${GENERATED_DIR}
          -DCXX=${CXX} -DOUTPUT=${WORK}/fresh.pot -P "${po}/extract_texts.cmake"
  RESULT_VARIABLE failed ERROR_QUIET)
if(failed)
  message(FATAL_ERROR "the texts could not be extracted from the code")
endif()
# msgcmp takes the template as the definitions: a fresh text it lacks fails.
execute_process(
  COMMAND "${MSGCMP}" --use-untranslated "${template}" "${WORK}/fresh.pot"
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(SEND_ERROR "po/corvane.pot misses texts the code shows; run `cmake --build build "
                     "--target pot` and translate them:\n${said}")
  math(EXPR broken "${broken} + 1")
endif()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} problem(s) with the catalogs")
endif()
message(STATUS "the catalogs are complete and the template holds every text")

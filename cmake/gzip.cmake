# corvane_gzip(<target> <input> <output>): a target, built by default, that
# writes <output> as <input> compressed the way Debian wants man pages and
# changelogs: best compression (-9) and no name or time stamp inside (-n), so
# the same input gives the same bytes.
include_guard(GLOBAL)
find_program(CORVANE_GZIP gzip REQUIRED)

function(corvane_gzip target input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" sh ${CORVANE_GZIP} ${input} ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

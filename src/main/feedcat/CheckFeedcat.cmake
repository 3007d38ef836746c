# Runs mobbit-feedcat on a good feed (its JSON lines must match EXPECTED exactly) and on a broken
# one (exit 1, one line on stderr, nothing on stdout).
execute_process(COMMAND ${FEEDCAT} --reader news ${FEED}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "feedcat failed on ${FEED} (${rc}): ${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "feedcat printed\n${out}\ninstead of\n${expected}")
endif()

execute_process(COMMAND ${FEEDCAT} ${BROKEN}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^mobbit-feedcat: [^\n]+\n$")
  message(FATAL_ERROR "feedcat on ${BROKEN}: exit ${rc}, stdout '${out}', stderr '${err}'")
endif()

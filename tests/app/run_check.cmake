# Runs `kerbside check` over a content folder and checks its exit code and
# a text it must print (SAYS).
execute_process(COMMAND ${RUNNER} check --content ${CONTENT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc STREQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECTED}")
endif()
string(FIND "${out}${err}" "${SAYS}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the check did not say: ${SAYS}")
endif()

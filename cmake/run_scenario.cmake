# Runs one scenario script through the headless runner with a fresh store and
# checks the exit code. On its first lines a script may name its scene folder
# with "# content: DIR" (relative to the script), a text the runner must
# print with "# says: TEXT" and options of the run with "# run: OPTIONS"
# (such as --narrate, whose lines then show in the test's output).
# RUN_OPTIONS adds options to the run, SAYS a text to look for from the
# command line.
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_name ${SCRIPT} NAME_WE)
set(content ${CONTENT})
file(STRINGS ${SCRIPT} head LIMIT_COUNT 6)
if(NOT DEFINED SAYS)
  set(SAYS "")
endif()
set(says "${SAYS}")
foreach(line ${head})
  if(line MATCHES "^# content: (.+)$")
    set(content ${script_dir}/${CMAKE_MATCH_1})
  elseif(line MATCHES "^# says: (.+)$")
    set(says "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# run: (.+)$")
    separate_arguments(script_options UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND RUN_OPTIONS ${script_options})
  endif()
endforeach()
string(RANDOM LENGTH 8 tag)
set(prefs ${WORKDIR}/${script_name}-${tag}.db)
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${RUNNER} run --script ${SCRIPT} --content ${content} --prefs ${prefs} ${RUN_OPTIONS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB leftovers ${prefs}*)
if(leftovers)
  file(REMOVE ${leftovers})
endif()
message("${out}${err}")
if(NOT rc STREQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECTED}")
endif()
if(says)
  string(FIND "${out}${err}" "${says}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the runner did not say: ${says}")
  endif()
endif()

# Every test can be run again by its name: no name carries a dump of a test
# parameter, and no parameterised case is known only by its index ("/3").
# Run with -DBUILD=<the build folder>.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${BUILD}
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name MATCHES "GetParam|-byte object|/[0-9]+$|[^A-Za-z0-9_./:-]")
    string(APPEND bad "\n  ${name}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "tests without a readable, stable name:${bad}")
endif()

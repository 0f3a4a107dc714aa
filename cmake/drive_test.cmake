# The drive helper's steps replay its drive: kerbside-drive drives free ride
# from the start along a route with a turn, and the same beginning followed
# by the steps it printed leaves the car where the helper says it ended,
# near the route's last point.
set(work ${WORKDIR}/drive-test)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/begin.txt "seed 1\nscene freeride\nactive /Traffic no\nframes 2\n")
execute_process(COMMAND ${DRIVE} --content ${CONTENT} --script ${work}/begin.txt --route "60,17,35 145,17,35 157,17,18 163,25,18 163,45,25"
  RESULT_VARIABLE rc OUTPUT_VARIABLE steps ERROR_VARIABLE said)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kerbside-drive failed (${rc}): ${said}")
endif()
if(NOT steps MATCHES "press Up" OR NOT steps MATCHES "press Left")
  message(FATAL_ERROR "no gas or steering in the steps:\n${steps}")
endif()
if(NOT said MATCHES "the car ended at ([-0-9.]+), ([-0-9.]+)")
  message(FATAL_ERROR "no end told: ${said}")
endif()
set(end_x ${CMAKE_MATCH_1})
set(end_z ${CMAKE_MATCH_2})
# Within the radius (3 m) of the last point, 163, 45.
if(NOT (end_x GREATER 160 AND end_x LESS 166 AND end_z GREATER 42 AND end_z LESS 48))
  message(FATAL_ERROR "the drive ended at ${end_x}, ${end_z}, not near 163, 45")
endif()
file(READ ${work}/begin.txt begin)
# A check that cannot hold shows where the car is.
file(WRITE ${work}/replay.txt "${begin}${steps}expect field /Cars/Car0#Transform.position == [0, 0, 0]\n")
execute_process(COMMAND ${RUNNER} run --script ${work}/replay.txt --content ${CONTENT} --prefs ${work}/prefs.db
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "seen \\[([-0-9.]+), 0, ([-0-9.]+)\\]")
  message(FATAL_ERROR "the replay did not run to its end (${rc}): ${out}${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL end_x OR NOT CMAKE_MATCH_2 STREQUAL end_z)
  message(FATAL_ERROR "the replay ends at ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, the drive at ${end_x}, ${end_z}")
endif()
message("drove to ${end_x}, ${end_z}; the replay ends there too")

# Runs layout-sim on a scenario and compares its transcript with the expected file.
# -DSIM, -DMODULE, -DSCENARIO, -DEXPECTED; -DEMULATOR and -DWINDOWS for the cross build.
set(module ${MODULE})
set(scenario ${SCENARIO})
if(WINDOWS)
  set(module "Z:${MODULE}")
  set(scenario "Z:${SCENARIO}")
endif()
execute_process(COMMAND ${EMULATOR} ${SIM} --module ${module} ${scenario}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "layout-sim failed (${rc}): ${errors}\n${actual}")
endif()
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/actual.transcript "${actual}")
  message(FATAL_ERROR "transcript differs from ${EXPECTED}:\n${actual}")
endif()

# Runs PROGRAM with INPUT on standard input; fails unless it exits with 0, writes nothing on
# standard error, and writes exactly the bytes of EXPECTED on standard output.
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status STREQUAL "0" OR NOT errors STREQUAL "")
  message(NOTICE "standard error:\n${errors}")
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
if(NOT actual STREQUAL expected)
  # NOTICE prints the text as it is; FATAL_ERROR would re-flow it and hide blanks.
  message(NOTICE "printed:\n${actual}-- where README.md shows:\n${expected}--")
  message(FATAL_ERROR "${PROGRAM} printed something else than README.md shows")
endif()

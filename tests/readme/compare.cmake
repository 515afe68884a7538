# Runs PROGRAM with INPUT on standard input, through EMULATOR (its words joined by "|") when one is
# given; fails unless it exits with 0, writes nothing on standard error, and writes exactly the
# bytes of EXPECTED on standard output. Both streams go to files, compared byte for byte:
# execute_process's own capture of a stream drops carriage returns.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(actual ${EXPECTED}.printed)
set(errors ${EXPECTED}.errors)
execute_process(COMMAND ${emulator} ${PROGRAM} INPUT_FILE ${INPUT}
  OUTPUT_FILE ${actual} ERROR_FILE ${errors} RESULT_VARIABLE status)
file(READ ${errors} error_text)
if(NOT status STREQUAL "0" OR NOT error_text STREQUAL "")
  message(NOTICE "standard error:\n${error_text}")
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${EXPECTED} RESULT_VARIABLE different)
if(different)
  # NOTICE prints the text as it is; FATAL_ERROR would re-flow it and hide blanks.
  file(READ ${actual} printed HEX)
  file(READ ${EXPECTED} wanted HEX)
  message(NOTICE "printed (hex):\n${printed}\n-- where README.md shows (hex):\n${wanted}")
  message(FATAL_ERROR "${PROGRAM} printed something else than README.md shows")
endif()

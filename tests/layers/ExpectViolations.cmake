# Runs a source check (CHECK) on TREE and requires it to fail with exactly the lines
# in EXPECTED (the order it reports them in).
execute_process(COMMAND ${CHECK} ${TREE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check exited with ${result}, expected 1\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported:\n${output}\nexpected:\n${expected}")
endif()

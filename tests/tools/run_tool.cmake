# Runs a developer tool and compares its exit code and standard output with a file
# holding "exit N" on its first line and the expected output after it.
#   cmake -DTOOL=path -DARGS="a;b" -DEXPECTED=file -P run_tool.cmake
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(READ ${EXPECTED} expected)
set(actual "exit ${rc}\n${out}")
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "${TOOL} ${ARGS}\n--- expected\n${expected}--- got\n${actual}")
endif()

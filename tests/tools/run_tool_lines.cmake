# Runs a developer tool and checks its exit code and that the lines of a file appear in
# its standard output, in that order (other lines, such as timings, may come between).
# The file holds "exit N" on its first line and the expected lines after it.
#   cmake -DTOOL=path -DARGS="a;b" -DEXPECTED=file -P run_tool_lines.cmake
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(STRINGS ${EXPECTED} wanted)
list(POP_FRONT wanted first)
if(NOT first STREQUAL "exit ${rc}")
  message(FATAL_ERROR "${TOOL} ${ARGS}\nexpected ${first}, got exit ${rc}\n${out}")
endif()
string(REPLACE "\n" ";" got "${out}")
set(at 0)
foreach(line IN LISTS wanted)
  list(SUBLIST got ${at} -1 rest)
  list(FIND rest "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${TOOL} ${ARGS}\nmissing line (in order): ${line}\n--- got\n${out}")
  endif()
  math(EXPR at "${at} + ${found} + 1")
endforeach()

# Runs a developer tool twice with the same arguments and checks that both runs exit 0
# and print the same report, line for line, but for the lines that time the run
# ("steps N in T s"): a run repeats itself exactly.
#   cmake -DTOOL=path -DARGS="a;b" -P run_tool_twice.cmake
cmake_policy(SET CMP0007 NEW)
foreach(take first second)
  execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${ARGS}\nexit ${rc} on the ${take} run\n${out}")
  endif()
  string(REGEX REPLACE "\nsteps [^\n]*" "" ${take} "${out}")
endforeach()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "${TOOL} ${ARGS}\nthe two runs differ\n--- first\n${first}\n--- second\n${second}")
endif()

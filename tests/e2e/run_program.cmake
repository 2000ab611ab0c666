# Runs a program and checks how it ended: its exit code, and patterns its output must show.
#   cmake -DEXPECT_CODE=0 "-DEXPECT_OUTPUT=regex;regex" -P run_program.cmake -- PROGRAM ARGS...
# Everything after "--" is the command, each argument passed unchanged.
include(${CMAKE_CURRENT_LIST_DIR}/command_after_separator.cmake)
if(NOT DEFINED EXPECT_CODE)
  set(EXPECT_CODE 0)
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code STREQUAL EXPECT_CODE)
  message(SEND_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
foreach(pattern IN LISTS EXPECT_OUTPUT)
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(SEND_ERROR "the output does not show: ${pattern}")
  endif()
endforeach()

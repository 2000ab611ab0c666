# Runs a program and checks how it ended: its exit code, patterns its output must show and a file
# it must have written (removed before the run, so that an earlier run's does not count).
#   cmake -DEXPECT_CODE=0 "-DEXPECT_OUTPUT=regex;regex" [-DEXPECT_FILE=file] -P run_program.cmake -- PROGRAM ARGS...
# Everything after "--" is the command, each argument passed unchanged.
include(${CMAKE_CURRENT_LIST_DIR}/command_after_separator.cmake)
if(NOT DEFINED EXPECT_CODE)
  set(EXPECT_CODE 0)
endif()

if(DEFINED EXPECT_FILE)
  file(REMOVE ${EXPECT_FILE})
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
if(DEFINED EXPECT_FILE AND NOT EXISTS ${EXPECT_FILE})
  message(SEND_ERROR "the program did not write ${EXPECT_FILE}")
endif()

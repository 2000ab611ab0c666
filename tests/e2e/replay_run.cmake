# Replays RECORDING while recording the replay, replays that recording twice, and checks that all
# three runs presented the same frames (by their hashes), and that they are the frames kept in
# GOLDEN.
#   cmake -DRECORDING=file -DOUT=folder -DGOLDEN=file -P replay_run.cmake -- PROGRAM ARGS...
# Each run gets a fresh registry folder under OUT, holding a copy of the hive file HIVE when it is
# given (-DHIVE=file: the settings the game starts with, such as its engine). With VANTOR_RENEW_GOLDEN=1 in the environment
# the hashes of the first run become the new GOLDEN file (a picture changed on purpose).
include(${CMAKE_CURRENT_LIST_DIR}/command_after_separator.cmake)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(recording ${OUT}/run.recording)

foreach(name recorded first second)
  if(DEFINED HIVE)
    file(MAKE_DIRECTORY ${OUT}/${name}/registry)
    file(COPY_FILE ${HIVE} ${OUT}/${name}/registry/current_user.reg)
  endif()
  if(name STREQUAL "recorded")
    set(variables VANTOR_REPLAY=${RECORDING} VANTOR_RECORD=${recording})
  else()
    set(variables VANTOR_REPLAY=${recording})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VANTOR_REGISTRY_DIR=${OUT}/${name}/registry
                          VANTOR_FRAME_HASHES=${OUT}/${name}.hashes ${variables} ${command}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "the ${name} run ended with ${code}:\n${out}${err}")
  endif()
endforeach()

file(READ ${OUT}/recorded.hashes recorded)
if(recorded STREQUAL "")
  message(FATAL_ERROR "the recorded run presented no frame")
endif()
foreach(name first second)
  file(READ ${OUT}/${name}.hashes replayed)
  if(NOT replayed STREQUAL recorded)
    message(SEND_ERROR "the ${name} replay presented other frames than the recorded run (${OUT}/${name}.hashes)")
  endif()
endforeach()
if("$ENV{VANTOR_RENEW_GOLDEN}" STREQUAL "1")
  file(WRITE ${GOLDEN} "${recorded}")
  message("renewed ${GOLDEN}")
else()
  file(READ ${GOLDEN} golden)
  if(NOT golden STREQUAL recorded)
    message(SEND_ERROR "the frames differ from ${GOLDEN}: the picture changed (renew it with VANTOR_RENEW_GOLDEN=1 when that is meant)")
  endif()
endif()

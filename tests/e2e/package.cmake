# The installed engine as a game's developer meets it: this build installed into a fresh prefix,
# the template game built outside the tree against it, once through find_package and once through
# pkg-config alone, and each build played headless. Neither game's folder holds a backend module:
# the kernel must find the one installed beside it. Nothing of the engine is compiled again.
#   cmake -DBUILD=<build tree> -DSOURCE=<source tree> -DWORK=<scratch folder> -DCXX=<C++ compiler>
#         -DGENERATOR=<CMake generator> -DPKG_CONFIG=<pkg-config> -DREPLAY=<recording> -P package.cmake
set(prefix ${WORK}/prefix)
set(template ${SOURCE}/examples/template)
set(expected "vantor_template: stopped after 100 frames")

# step(<what> <command...>): runs the command; a failure ends the test with what it printed.
function(step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${code}):\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# play(<program>): the game's headless replay of REPLAY, with hives of its own, must end as the
# recording ends it.
function(play program)
  cmake_path(GET program PARENT_PATH folder)
  set(ENV{VANTOR_REGISTRY_DIR} ${folder}/registry)
  set(ENV{VANTOR_REPLAY} ${REPLAY})
  step("the headless run of ${program}" ${program})
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "${program} did not end as it should:\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# What a game sees, and nothing of the rooms' internal headers.
file(GLOB internal RELATIVE ${SOURCE} ${SOURCE}/src/*/internal/vantor/*.h)
foreach(header IN LISTS internal)
  cmake_path(GET header FILENAME name)
  if(EXISTS ${prefix}/include/vantor/${name})
    message(FATAL_ERROR "the internal header ${header} was installed")
  endif()
endforeach()

# find_package(Vantor), from the prefix and nowhere else.
step("configuring the template" ${CMAKE_COMMAND} -S ${template} -B ${WORK}/cmake -G ${GENERATOR}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
file(STRINGS ${WORK}/cmake/CMakeCache.txt found REGEX "^Vantor_DIR:")
if(NOT found STREQUAL "Vantor_DIR:PATH=${prefix}/lib/cmake/Vantor")
  message(FATAL_ERROR "the template found another Vantor: ${found}")
endif()
step("building the template" ${CMAKE_COMMAND} --build ${WORK}/cmake)
play(${WORK}/cmake/vantor_template)

# pkg-config alone: one compiler call makes the whole game, its entry included.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
step("pkg-config" ${PKG_CONFIG} --cflags --libs vantor)
separate_arguments(flags UNIX_COMMAND "${output}")
file(MAKE_DIRECTORY ${WORK}/pkg-config)
step("compiling the template with pkg-config's flags" ${CXX} -Wall -Wextra -Werror ${template}/game.cpp
     ${flags} -o ${WORK}/pkg-config/vantor_template)
play(${WORK}/pkg-config/vantor_template)

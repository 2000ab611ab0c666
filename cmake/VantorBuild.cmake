# Compiler settings shared by every target of the engine.

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 warns about its own standard headers at -O2 in a few places (PR 105562, 107138).
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
endif()

if(VANTOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# vantor_library(<name> <SHARED|STATIC> <room folder>): a library of the sources below the folder's
# src/ (and any further folders given as SOURCE_DIRS), with the folder's include/ public.
function(vantor_library name kind dir)
  cmake_parse_arguments(ARG "" "" "SOURCE_DIRS;PUBLIC_INCLUDES" ${ARGN})
  set(globs ${dir}/src/*.cpp)
  foreach(extra IN LISTS ARG_SOURCE_DIRS)
    list(APPEND globs ${extra}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${dir}/include ${ARG_PUBLIC_INCLUDES})
  target_include_directories(${name} PRIVATE ${dir}/src)
endfunction()

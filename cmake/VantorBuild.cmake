# Compiler settings shared by every target of the engine.

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 warns about its own standard headers at -O2 in a few places (PR 105562, 107138).
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
endif()

if(VANTOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # A program that loads libraries built so must bring the sanitizers' run time itself: the
  # installed package asks for this when a game links it (cmake/VantorPackage.cmake).
  set(VANTOR_SANITIZE_LINK_FLAG -fsanitize=address,undefined)
endif()

# vantor_library(<name> <SHARED|STATIC|OBJECT> <room folder> SOURCES <files...> [PUBLIC_INCLUDES <dirs...>]):
# a library of the named sources (relative to the room folder unless absolute), with the room's
# include/ public and its src/ private. Sources are listed, never globbed, so that a file left out
# or misnamed shows at configure time.
function(vantor_library name kind dir)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_INCLUDES" ${ARGN})
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} ${kind} ${sources})
  # Source folders stand for the build only; the installed package names its own include folder.
  list(TRANSFORM ARG_PUBLIC_INCLUDES REPLACE "^(.+)$" "$<BUILD_INTERFACE:\\1>")
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${dir}/include> ${ARG_PUBLIC_INCLUDES})
  target_include_directories(${name} PRIVATE ${dir}/src)
endfunction()

# The engine as a package: what `cmake --install` puts where, and the names a game links by, the
# same for a game built against an installed engine and for one built in this tree.
#
#   <prefix>/lib/          libvantor.so and the shared libraries it needs, libvantor_main.a (the
#                          program entry), RELEASE_PlaneSurface.dll and RELEASE_DepthSurface.dll (the
#                          kernel finds them beside itself)
#   <prefix>/lib/cmake/Vantor/   find_package(Vantor): Vantor::vantor, Vantor::vantor_main
#   <prefix>/lib/pkgconfig/vantor.pc   pkg-config --cflags --libs vantor
#   <prefix>/include/vantor/     the public headers: each room's and library's include/, no internal/
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The kernel, its entry, and every target in their public link interfaces (an exported target may
# name only exported ones). The libraries in the order a linker wants them: the static entry first.
set(vantor_package_libraries vantor_main vantor vantor_sound vantor_imaging vantor_base vantor_framework
                             vantor_gdi vantor_win32)
set(vantor_package_targets ${vantor_package_libraries} vantor_contracts vantor_platform)
set(vantor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)
set(vantor_package_files ${CMAKE_CURRENT_BINARY_DIR}/package)  # the generated files, before install

install(TARGETS ${vantor_package_targets} EXPORT VantorTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS vantor_plane LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET vantor_depth)
  install(TARGETS vantor_depth LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${vantor_cmake_dir})

# The headers are exactly the folders these targets show their users in the build, so a room or
# library added later is installed without a line here.
foreach(target IN LISTS vantor_package_targets)
  get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(folder IN LISTS folders)
    if(NOT folder MATCHES "^\\$<BUILD_INTERFACE:(/.+)>$")
      continue()
    endif()
    set(headers ${CMAKE_MATCH_1})
    if(headers MATCHES "/internal$")
      message(FATAL_ERROR "${target} shows its users ${headers}, which is not for games")
    endif()
    install(DIRECTORY ${headers}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endforeach()
endforeach()

# A kernel built with the sanitizers can only be loaded by a program linked with their run time.
if(VANTOR_SANITIZE_LINK_FLAG)
  target_link_options(vantor INTERFACE $<INSTALL_INTERFACE:${VANTOR_SANITIZE_LINK_FLAG}>)
endif()

write_basic_package_version_file(${vantor_package_files}/VantorConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/VantorConfig.cmake ${vantor_package_files}/VantorConfigVersion.cmake
        DESTINATION ${vantor_cmake_dir})

# pkg-config: the prefix is found from the file's own place, so that `--prefix` at install time
# and a moved tree both stay right.
file(RELATIVE_PATH pc_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
list(TRANSFORM vantor_package_libraries PREPEND -l OUTPUT_VARIABLE pc_libs)
list(APPEND pc_libs ${VANTOR_SANITIZE_LINK_FLAG})
list(JOIN pc_libs " " pc_libs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantor.pc.in ${vantor_package_files}/vantor.pc @ONLY)
install(FILES ${vantor_package_files}/vantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Games in this tree: find_package(Vantor) is answered by the build's own targets under the
# installed names, so that examples/template builds here unchanged.
add_library(Vantor::vantor ALIAS vantor)
add_library(Vantor::vantor_main ALIAS vantor_main)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/vantor-config.cmake
     "# Vantor::vantor and Vantor::vantor_main are the targets of the build this file belongs to.\n")
configure_file(${vantor_package_files}/VantorConfigVersion.cmake
               ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/vantor-config-version.cmake COPYONLY)

# The blit kernels as a static library, for the programs that test and measure them apart from the
# module (which compiles the same sources itself).
if(NOT TARGET vantor_plane_blit)
  file(GLOB plane_blit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_library(vantor_plane_blit STATIC ${plane_blit_sources})
  target_include_directories(vantor_plane_blit PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(vantor_plane_blit PUBLIC vantor_contracts)
endif()

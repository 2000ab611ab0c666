# find_package(Vantor): the installed engine as imported targets. A game links Vantor::vantor (the
# kernel with the libraries its headers use) and Vantor::vantor_main (the program entry); the
# kernel loads its backend module from its own folder when the game's holds none.
include(${CMAKE_CURRENT_LIST_DIR}/VantorTargets.cmake)

# Copies a program with the engine's libraries and modules, and nothing else (no Pictures/), into a
# folder of its own: there it shows how it takes files it cannot find.
#   cmake -DBIN=<the programs' folder> -DPROGRAM=<file name> -DTO=<folder> -P bare_folder.cmake
file(REMOVE_RECURSE ${TO})
file(GLOB parts ${BIN}/*.so ${BIN}/*.so.* ${BIN}/*.dll)
file(COPY ${parts} ${BIN}/${PROGRAM} DESTINATION ${TO})

# Makes an empty scratch home for one test: HOME, the XDG folders and TMPDIR
# under DIR, emptied first so that nothing a previous run left can reach it.
# Run with: cmake -DDIR=<folder> -P scratch_home.cmake
file(REMOVE_RECURSE "${DIR}")
foreach(place home config data cache state runtime tmp)
  file(MAKE_DIRECTORY "${DIR}/${place}")
  file(CHMOD "${DIR}/${place}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

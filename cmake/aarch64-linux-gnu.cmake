# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
# ctest and the test discovery run the programs under qemu-user, which finds
# the target's C and C++ runtimes in the cross compiler's tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cpc_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${cpc_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cpc_triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${cpc_triple})

# Look for target libraries only in the cross tree and in the prefixes given
# on CMAKE_PREFIX_PATH (the core's libcsv and libqrencode, which
# scripts/core-c-libs.sh builds), never in the host's /usr, whose x86-64
# packages would otherwise be picked up (GoogleTest included:
# tests/CMakeLists.txt then builds it from Debian's source).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${cpc_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

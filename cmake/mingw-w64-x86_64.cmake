# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# whose std::thread and std::mutex Qt needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(cpc_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${cpc_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cpc_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${cpc_mingw}-windres)

# Look for Windows libraries only in the MinGW tree and in the prefixes given
# on CMAKE_PREFIX_PATH (the cross-built Qt, GoogleTest, libcsv), never in the
# host's /usr, whose Linux packages would otherwise be picked up.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${cpc_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)


# One self-contained .exe: the C and C++ runtimes (libgcc, libstdc++,
# winpthreads) linked in, so no MinGW DLL has to sit beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Shared part of the MinGW-w64 toolchain files beside it: Debian's cross
# compilers with the posix thread model (the default win32 model has no
# std::thread or std::mutex, which GoogleTest needs), statically linked
# programs that import system DLLs only, and links that give the same bytes
# every time (no time stamp in the PE header). Programs built here run under
# Wine through CMAKE_CROSSCOMPILING_EMULATOR: scripts/wine_run.sh with one
# prefix per Unix locale in TAVRIX_WINE_PREFIXES (made on first use; by
# default the build folder's wine/).
# MinGW's long double is the x87 80-bit format on both targets, so the x87
# working format is the default as on Linux x86.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${tavrix_mingw_triplet}-g++-posix)
set(CMAKE_C_COMPILER ${tavrix_mingw_triplet}-gcc-posix)
set(CMAKE_RC_COMPILER ${tavrix_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tavrix_mingw_triplet})
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static -Wl,--no-insert-timestamp")
string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -static -Wl,--no-insert-timestamp")
set(TAVRIX_WINE_PREFIXES ${CMAKE_BINARY_DIR}/wine CACHE PATH "Folder of the Wine prefixes the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine_run.sh
    ${tavrix_mingw_bits} ${TAVRIX_WINE_PREFIXES})

# GoogleTest for the tests, compiled from Debian's sources with this compiler.
set(TAVRIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build the tests with")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

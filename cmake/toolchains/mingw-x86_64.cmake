# 64-bit Windows on x86-64, with MinGW-w64; run under Wine's 64-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tavrix_mingw_triplet x86_64-w64-mingw32)
set(tavrix_mingw_bits 64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

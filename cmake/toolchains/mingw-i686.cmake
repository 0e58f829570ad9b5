# 32-bit Windows on x86, with MinGW-w64; run under Wine's 32-bit loader in
# qemu-i386 (a minute a process), so the tests run in as few processes as
# they can (TAVRIX_TESTS_IN_ONE_PROCESS). Doubles are computed in SSE2
# registers so that each double operation is rounded once, as in the i386
# Linux build; long double stays the x87's 80-bit format.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(tavrix_mingw_triplet i686-w64-mingw32)
set(tavrix_mingw_bits 32)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(TAVRIX_TESTS_IN_ONE_PROCESS ON CACHE BOOL "Run the core's tests in one process, without discovery")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

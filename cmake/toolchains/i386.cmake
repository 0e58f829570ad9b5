# 32-bit x86 (Debian i386); run under qemu-i386, whose x87 is emulated.
# Doubles are computed in SSE2 registers so that each double operation is
# rounded once: GCC 12 has no standard excess precision for C++, and with the
# x87 doing double arithmetic at its 64-bit precision a double would be
# rounded twice. long double stays the x87's 80-bit format.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(tavrix_cross_triplet i686-linux-gnu)
set(tavrix_multiarch i386-linux-gnu)
set(tavrix_debian_architecture i386)
set(tavrix_qemu qemu-i386)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

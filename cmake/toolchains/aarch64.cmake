# 64-bit Arm (Debian arm64), little-endian; run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tavrix_cross_triplet aarch64-linux-gnu)
set(tavrix_multiarch aarch64-linux-gnu)
set(tavrix_debian_architecture arm64)
set(tavrix_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# IBM Z (Debian s390x), big-endian; run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(tavrix_cross_triplet s390x-linux-gnu)
set(tavrix_multiarch s390x-linux-gnu)
set(tavrix_debian_architecture s390x)
set(tavrix_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

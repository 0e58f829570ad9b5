# Shared part of the cross toolchain files beside it: Debian's cross compiler
# for tavrix_cross_triplet, libraries from Debian's multiarch folders
# (/usr/lib/<tavrix_multiarch>, where apt puts packages of a foreign
# architecture such as libgtest-dev:arm64), and qemu-user to run what is built.
# There is no binfmt_misc registration to rely on, so every program the build
# or the tests run goes through CMAKE_CROSSCOMPILING_EMULATOR; -L points qemu
# at the cross compiler's sysroot for the target's dynamic loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${tavrix_cross_triplet}-g++)
set(CMAKE_C_COMPILER ${tavrix_cross_triplet}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${tavrix_multiarch})
set(CMAKE_CROSSCOMPILING_EMULATOR ${tavrix_qemu} -L /usr/${tavrix_cross_triplet})
# Where the target's gconv modules are when its libc6 is not installed from
# multiarch (scripts/cross.sh unpacks them then).
if(TAVRIX_CROSS_GCONV_PATH)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E GCONV_PATH=${TAVRIX_CROSS_GCONV_PATH})
endif()

# Headers and libraries of the target only; programs (moc, uic) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${tavrix_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

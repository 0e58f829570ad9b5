# Shared part of the cross toolchain files beside it: Debian's cross compiler
# for tavrix_cross_triplet, libraries from Debian's multiarch folders
# (/usr/lib/<tavrix_multiarch>, where apt puts packages of a foreign
# architecture such as libgtest-dev:arm64), and qemu-user to run what is built.
# There is no binfmt_misc registration to rely on, so every program the build
# or the tests run goes through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${tavrix_cross_triplet}-g++)
set(CMAKE_C_COMPILER ${tavrix_cross_triplet}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${tavrix_multiarch})
# The target's own headers of multiarch packages (gmp.h), searched last as the
# build machine's compiler searches /usr/include/<its multiarch>.
string(APPEND CMAKE_CXX_FLAGS_INIT " -idirafter /usr/include/${tavrix_multiarch}")

# qemu -L names the folder in which the target's dynamic loader is looked up.
# The loader and the C library must be one build of glibc: when the target's
# libc6 is installed from multiarch, both come from there (the cross
# compiler's sysroot /usr/<triplet> holds another build of the same glibc
# version, whose loader runs the multiarch libc.so.6 until a second thread is
# started, then loops in its stack cache). Otherwise the sysroot provides the
# loader, the C and C++ libraries, and TAVRIX_CROSS_TARGET_ROOT the rest of the
# target's packages, unpacked there by scripts/cross.sh: the libraries the
# tests link, and the gconv modules with which the code page 932 tables are
# compared with glibc's converter.
set(CMAKE_FIND_ROOT_PATH /usr/${tavrix_cross_triplet})
if(EXISTS /usr/lib/${tavrix_multiarch}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${tavrix_qemu} -L /)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${tavrix_qemu} -L /usr/${tavrix_cross_triplet})
  if(TAVRIX_CROSS_TARGET_ROOT)
    set(libs ${TAVRIX_CROSS_TARGET_ROOT}/usr/lib/${tavrix_multiarch})
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR
         -E GCONV_PATH=${libs}/gconv -E LD_LIBRARY_PATH=${libs})
    list(APPEND CMAKE_FIND_ROOT_PATH ${TAVRIX_CROSS_TARGET_ROOT})
    string(APPEND CMAKE_CXX_FLAGS_INIT
           " -idirafter ${TAVRIX_CROSS_TARGET_ROOT}/usr/include/${tavrix_multiarch}")
  endif()
endif()

# Headers and libraries of the target only; programs (moc, uic) of the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

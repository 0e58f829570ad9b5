#!/usr/bin/env bash
# Builds Tavrix for another processor with Debian's cross compiler, runs its
# tests under qemu-user, and checks that its batch driver gives the same
# output, byte for byte, as the one built for this machine.
#
#   scripts/cross.sh aarch64|i386|s390x
#
# Installs what is missing: the cross compiler, qemu-user, and the target's
# run-time and GoogleTest from Debian's multiarch archive (dpkg
# --add-architecture). The build goes to build-cross-ARCH (or
# TAVRIX_CROSS_BUILD_DIR), the reference build of the batch driver to
# build-cross-host. With TAVRIX_CROSS_GUI=ON, aarch64 also builds the window
# program against Debian's arm64 Qt and runs its tests. TAVRIX_CROSS_RUNS sets
# the number of generated runs whose output is compared (default 250: each
# run is a process under qemu); each processor has a seed of its own, so
# that together the comparisons try different runs.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

arch="${1:-}"
case "$arch" in
  aarch64) deb_arch=arm64 triplet=aarch64-linux-gnu multiarch=aarch64-linux-gnu seed=11 ;;
  i386) deb_arch=i386 triplet=i686-linux-gnu multiarch=i386-linux-gnu seed=12 ;;
  s390x) deb_arch=s390x triplet=s390x-linux-gnu multiarch=s390x-linux-gnu seed=13 ;;
  *)
    echo "usage: scripts/cross.sh aarch64|i386|s390x" >&2
    exit 2
    ;;
esac
gui=OFF
[ "$arch" = aarch64 ] && gui="${TAVRIX_CROSS_GUI:-OFF}"
build="${TAVRIX_CROSS_BUILD_DIR:-$tavrix_root/build-cross-$arch}"
reference="$tavrix_root/build-cross-host"

stage_start=$SECONDS
stage_done() {
  echo "cross $arch: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# --- Packages -------------------------------------------------------------
if ! dpkg --print-foreign-architectures | grep -qx "$deb_arch"; then
  tavrix_as_root dpkg --add-architecture "$deb_arch"
  tavrix_as_root apt-get update -qq
fi
packages=("g++-$triplet" qemu-user locales python3 "libgtest-dev:$deb_arch")
[ "$gui" = ON ] && packages+=("qt6-base-dev:$deb_arch" "qt6-qpa-plugins:$deb_arch")
tavrix_install_missing "${packages[@]}"

# The target's C library from multiarch brings the gconv modules that the
# code page 932 tables are compared with. libc6 of two architectures must be
# the same version, and the archive may hold a newer one for this machine
# than for the target. Then the cross compiler's sysroot (/usr/$triplet)
# provides the run-time, and the target's packages that need its libc6 are
# unpacked into the build folder (TAVRIX_CROSS_TARGET_ROOT of the toolchain).
# (The C library itself stays in the unpacked lib/, out of the library path:
# the sysroot's loader runs only its own libc.so.6.)
target_packages=(libc6 libgmp10 libgmp-dev libmpfr6 libmpfr-dev)
target_root=
if apt-get install -s -qq "${target_packages[@]/%/:$deb_arch}" "libstdc++6:$deb_arch" \
  >/dev/null 2>&1; then
  tavrix_install_missing "${target_packages[@]/%/:$deb_arch}" "libstdc++6:$deb_arch"
else
  target_root="$build/target-root"
  if [ ! -f "$target_root/unpacked" ]; then
    echo "libc6:$deb_arch cannot be installed beside this machine's libc6; unpacking" \
      "${target_packages[*]} into $target_root"
    mkdir -p "$target_root"
    (cd "$target_root" && apt-get download "${target_packages[@]/%/:$deb_arch}" &&
      for deb in ./*.deb; do dpkg-deb -x "$deb" . && rm "$deb"; done)
    touch "$target_root/unpacked"
  fi
fi
stage_done "installing packages"

# --- The reference: the batch driver built for this machine ----------------
if [ ! -f "$reference/CMakeCache.txt" ]; then
  cmake -S "$tavrix_root" -B "$reference" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVRIX_BUILD_GUI=OFF -DTAVRIX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$reference" --target tavrix-batch
stage_done "building the reference batch driver"

# --- Cross build and its tests ---------------------------------------------
# The tests include same_output, which compares the batch driver with the
# reference over the worked cases and generated runs; it runs last, on its own.
cmake -S "$tavrix_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$tavrix_root/cmake/toolchains/$arch.cmake" \
  -DTAVRIX_CROSS_TARGET_ROOT="$target_root" -DTAVRIX_BUILD_GUI="$gui" -DTAVRIX_BUILD_TESTS=ON \
  -DTAVRIX_REFERENCE_BATCH="$reference/batch/tavrix-batch" \
  -DTAVRIX_SAME_OUTPUT_RUNS="${TAVRIX_CROSS_RUNS:-250}" -DTAVRIX_SAME_OUTPUT_SEED="$seed"
cmake --build "$build" --parallel "$(nproc)"
stage_done "building for $arch"
ctest --test-dir "$build" --output-on-failure --timeout 1800 -j "$(nproc)" -E '^same_output$'
stage_done "running the tests under qemu"
ctest --test-dir "$build" --output-on-failure --timeout 1800 -V -R '^same_output$' |
  grep -E '^[0-9]+: |tests passed'
stage_done "comparing the batch driver's output with build-cross-host's"

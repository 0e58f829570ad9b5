# Shared by ./run and ./test: installs the Debian packages the build needs
# when they are missing, then configures and builds. Sourced, not run.

tavrix_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tavrix_build="${TAVRIX_BUILD_DIR:-$tavrix_root/build}"

# Packages for building and running the program.
tavrix_run_packages=(g++ cmake ninja-build pkg-config qt6-base-dev fonts-horai-umefont)
# Packages that only the tests and benchmarks need.
tavrix_test_packages=(libgtest-dev libbenchmark-dev libfast-float-dev libfmt-dev libmpfr-dev
  clang-14 libclang-rt-14-dev llvm-14)  # the fuzz targets: libFuzzer and its symbolizer
# The install and screen reader tests: the metainfo and desktop entry
# validators, an X server, a session bus and AT-SPI with its Python binding;
# Qt's translations for the context menus on a Japanese desktop.
tavrix_test_packages+=(appstream desktop-file-utils xvfb dbus-daemon at-spi2-core
  python3-pyatspi qt6-translations-l10n)
# The Debian package (scripts/package.sh): dpkg-buildpackage and debhelper,
# lintian, diffoscope for a difference between two builds, file for the
# .deb check, locales to compile the second build's Japanese locale, and
# the window run's X tools.
tavrix_package_packages=(dpkg-dev debhelper lintian diffoscope-minimal file locales xauth xclip
  xdotool)
# Failing reads and writes injected by strace; the start-up error box found
# and dismissed with xdotool.
tavrix_test_packages+=(strace xdotool)

tavrix_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are not installed yet. A package of another
# architecture (wine32:i386) first adds that architecture to dpkg. apt waits
# for a lock that another apt-get holds instead of failing at once.
tavrix_install_missing() {
  local missing=() pkg arch
  for pkg in "$@"; do
    if [[ "$pkg" == *:* ]]; then
      arch="${pkg##*:}"
      if [ "$arch" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        tavrix_as_root dpkg --add-architecture "$arch"
      fi
    fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  tavrix_as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  tavrix_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${missing[@]}"
}

tavrix_build_all() {
  cmake -S "$tavrix_root" -B "$tavrix_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$tavrix_build" --parallel "$(nproc)"
}

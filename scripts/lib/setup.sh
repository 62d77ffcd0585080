# Shared by the README's commands: install what is missing, configure and build a tree.
# Sourced, not run.

KALIO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KALIO_JOBS=${KALIO_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Packages of the native build and its tests.
KALIO_BASE_PACKAGES=(g++ cmake ninja-build googletest nlohmann-json3-dev)
# Qt 5.15 and the QML modules the Qt programs load; Xvfb for their window tests.
KALIO_QT_PACKAGES=(qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtquickcontrols2-5-dev
  qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-layouts
  qml-module-qtquick-window2 qml-module-qtquick2 qml-module-qtmultimedia qtmultimedia5-dev
  libqt5multimedia5-plugins qml-module-qtgraphicaleffects qml-module-qttest xvfb xauth)
# Packages only the benchmarks use.
KALIO_BENCH_PACKAGES=(curl)

# Packages of the Windows tree: the 32-bit Windows cross compiler (posix threads) and the 32-bit
# Wine its tests run in.
KALIO_WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix wine wine32:i386)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the named Debian packages that are not installed yet; does nothing when all are.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "==> installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ensure_windows_packages: the Windows tree's packages. 32-bit Wine comes from the i386
# architecture, enabled (and the package lists refreshed) only when it is missing.
ensure_windows_packages() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "==> enabling the i386 architecture for 32-bit Wine"
    as_root dpkg --add-architecture i386
  fi
  ensure_packages "${KALIO_WINDOWS_PACKAGES[@]}"
}

# prepare_wine_prefix DIR: creates the Wine prefix DIR once, before tests run in it side by side.
prepare_wine_prefix() {
  local prefix=$1
  [ -f "$prefix/.update-timestamp" ] && return 0
  echo "==> creating the Wine prefix $prefix"
  WINEPREFIX=$prefix "$KALIO_ROOT/scripts/wine-run.sh" wineboot
}

# configure_and_build DIR [cmake options...]: configures DIR once, then builds it incrementally.
configure_and_build() {
  local dir=$1
  shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KALIO_ROOT" -B "$dir" -G Ninja -DKALIO_WERROR=$werror "$@"
  fi
  cmake --build "$dir" -j "$KALIO_JOBS"
}

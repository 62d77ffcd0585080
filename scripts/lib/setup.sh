# Shared by the README's commands: install what is missing, configure and build a tree.
# Sourced, not run.

KALIO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KALIO_JOBS=${KALIO_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Packages of the native build and its tests.
KALIO_BASE_PACKAGES=(g++ cmake ninja-build googletest nlohmann-json3-dev)
# Qt 5 for the Qt programs and their tests.
KALIO_QT_PACKAGES=(qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev qml-module-qtquick-controls
  qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick-window2 qml-module-qtquick2
  qml-module-qtmultimedia qtmultimedia5-dev libqt5multimedia5-plugins qml-module-qtgraphicaleffects
  qml-module-qttest qtbase5-dev-tools xvfb xauth)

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

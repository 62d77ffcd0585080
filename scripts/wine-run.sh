#!/bin/sh
# Runs a 32-bit Windows program of the Windows build tree under Wine:
#   scripts/wine-run.sh build/win32/bin/monidex-displays.exe
# in the Windows tree's own prefix (build/win32/wineprefix) unless WINEPREFIX names another.
# ctest uses it as the emulator of that tree. Wine's wineserver and system processes are started
# first with their output on /dev/null, so they never hold ctest's output pipe open (ctest would
# wait for them); they end on their own a few seconds after the last program.
: "${WINEPREFIX:=$(cd "$(dirname "$0")/.." && pwd)/build/win32/wineprefix}"
# The shared GCC runtime DLLs of Debian's i686 posix mingw-w64 (colon separated).
if [ -z "${KALIO_WINE_RUNTIME:-}" ]; then
  gcc_dir=$(dirname "$(i686-w64-mingw32-g++-posix -print-libgcc-file-name 2>/dev/null)" 2>/dev/null)
  KALIO_WINE_RUNTIME="${gcc_dir:-/usr/lib/gcc/i686-w64-mingw32/12-posix}:/usr/i686-w64-mingw32/lib"
fi
: "${WINEPATH:=$(printf '%s' "$KALIO_WINE_RUNTIME" | tr ':' ';')}"
# Wine shows its own display (one monitor, "\\.\DISPLAY1"), never the desktop the runner is
# started from: the tests change display modes. KALIO_WINE_DISPLAY names an X display to use
# instead (an Xvfb with two screens gives two monitors).
unset WAYLAND_DISPLAY
if [ -n "${KALIO_WINE_DISPLAY:-}" ]; then export DISPLAY="$KALIO_WINE_DISPLAY"; else unset DISPLAY; fi
# err+module: a DLL that cannot be found is named instead of failing silently with status 53.
export WINEPREFIX WINEPATH WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all,err+module}" WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p5 </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
exec wine "$@"

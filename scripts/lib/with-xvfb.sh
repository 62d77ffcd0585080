#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARGS...]: runs COMMAND with DISPLAY set to an Xvfb server of its own, and
# stops the server afterwards. Xvfb picks a free display number itself (-displayfd), so several
# of these run side by side without racing for one (as ctest runs the window tests).
#   XVFB_SCREEN=1920x1080x24 (default) sets the screen size and depth.
set -euo pipefail

number_file=$(mktemp)
trap 'rm -f "$number_file"' EXIT
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -nolisten unix-abstract 3>"$number_file" \
  >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$number_file"' EXIT

for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$number_file" ]; then
  echo "with-xvfb: Xvfb did not report a display within 10 s" >&2
  exit 1
fi

# The command runs in the background so that a signal to this script reaches it at once.
DISPLAY=":$(head -n1 "$number_file")" "$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' INT TERM
status=0
wait "$child" || status=$?
while kill -0 "$child" 2>/dev/null; do
  status=0
  wait "$child" || status=$?
done
exit $status

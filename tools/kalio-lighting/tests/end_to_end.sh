#!/usr/bin/env bash
# end_to_end.sh KALIO_LIGHTING KALIO_SIM: the lighting on the built-in default world (a QA520 and
# a QA530U), in a state folder of its own.
set -euo pipefail
lighting=$1
sim=$2
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state KALIO_SIM_WORLD=
trap 'exec 3>&- 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

mkfifo "$work/commands"
"$lighting" <"$work/commands" >"$work/lighting.log" 2>&1 &
exec 3>"$work/commands"

# Waits up to 30 s (a loaded machine is slow to start) for `kalio-sim led` to show every pattern given.
expect_led() {
  local out
  for _ in $(seq 300); do
    out=$("$sim" led)
    local all=1 p
    for p in "$@"; do grep -Eq -- "$p" <<<"$out" || all=0; done
    [ $all = 1 ] && { echo "$out"; return 0; }
    sleep 0.1
  done
  echo "kalio-sim led never showed: $*" >&2
  echo "$out" >&2
  cat "$work/lighting.log" >&2
  return 1
}

# The same Chroma colour on the QA530U would read as effect 0x11; start from a known state.
"$sim" chroma 0,0,0 --not-live >/dev/null
"$sim" audio --peak 0.5 --channels 0.5,0.4 >/dev/null

expect_led "streaming at [0-9.]+ per second, latest levels 60 50 40$" "levels 60 50 40, sub-mode 1"
echo "mode Rainbow" >&3
expect_led "latest feature report: zone A 0x07 #000000, zone B 0x07 #000000"
echo "focus 1" >&3
echo "chroma on" >&3
"$sim" chroma 255,16,0 >/dev/null
expect_led "latest output report: effect 0x11 #FF1000"
echo "quit" >&3
exec 3>&-
wait
grep -q "Chroma Broadcast is Live" "$work/lighting.log"
echo "end to end: ok"

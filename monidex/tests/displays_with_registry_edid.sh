#!/bin/sh
# displays_with_registry_edid.sh EDID_FILE EDID_TOOL DISPLAYS_TOOL RUNNER...
# Puts the EDID in the registry for the machine's first monitor, lists the displays, and removes
# the EDID again, all in one Wine session (Wine rebuilds its display keys when a session starts).
edid=$1 tool=$2 displays=$3
shift 3
unset KALIO_SIM_WORLD  # the real machine, not a world of the caller's
"$@" "$tool" put "$edid" || exit 1
"$@" "$displays"
status=$?
"$@" "$tool" remove || status=1
exit $status

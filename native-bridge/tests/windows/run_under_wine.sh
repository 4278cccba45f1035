#!/usr/bin/env bash
# Runs a Windows program under wine in the session wine_session.sh started
# (its prefix, and its Xvfb display unless DISPLAY is set).
# Usage: run_under_wine.sh <state folder> program.exe [arguments...]
set -euo pipefail
state="$1"
shift
export WINEPREFIX="$state/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ] && [ -s "$state/display" ]; then
  DISPLAY="$(cat "$state/display")"
  export DISPLAY
fi
# Services wine starts on the way (winedevice, explorer) outlive the program:
# they get a file, not the caller's pipes, which would otherwise stay open.
log="$(mktemp)"
status=0
wine "$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
rm -f "$log"
exit "$status"

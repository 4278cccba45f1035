#!/usr/bin/env bash
# Starts and stops what the wine tests share: the wine prefix (made on first
# use, in the build folder, with no dialogs), a wineserver kept warm between
# the tests, and an Xvfb server for their windows and WGL contexts (Mesa's
# GLX) unless DISPLAY already names one.
# Usage: wine_session.sh start|stop <state folder>
set -euo pipefail
action="$1"
state="$2"
mkdir -p "$state"
export WINEPREFIX="$state/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
  start)
    if [ ! -f "$WINEPREFIX/.kelvara-ready" ]; then
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait || true
      touch "$WINEPREFIX/.kelvara-ready"
    fi
    rm -f "$state/display"
    if [ -z "${DISPLAY:-}" ]; then
      # Xvfb picks a free display number and reports it on descriptor 3; it
      # runs detached so that ctest does not wait for it.
      setsid Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp \
        3>"$state/display.tmp" </dev/null >/dev/null 2>&1 &
      echo $! >"$state/xvfb.pid"
      for _ in $(seq 1 200); do
        [ -s "$state/display.tmp" ] && break
        sleep 0.05
      done
      [ -s "$state/display.tmp" ] || { echo "Xvfb did not start" >&2; exit 1; }
      echo ":$(head -n 1 "$state/display.tmp")" >"$state/display"
      rm -f "$state/display.tmp"
    fi
    # Kept running until stop, so each test's wine start is quick.
    setsid wineserver --persistent </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    wineserver --kill >/dev/null 2>&1 || true
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    ;;
  *)
    echo "usage: $0 start|stop <state folder>" >&2
    exit 2
    ;;
esac

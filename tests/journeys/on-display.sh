#!/bin/sh
# Runs a test program on an X display of its own: Xvfb with the openbox window
# manager, for what only a real display shows (captions drawn by the window
# manager, the active window, where typed keys go). Exit 77 (skipped) when
# either is missing.
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
  echo "skipped: Xvfb or openbox is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT INT TERM
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s "$work/display" ]; then
  echo "skipped: Xvfb did not start"; cat "$work/xvfb.log"; exit 77
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has claimed the root window.
i=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && [ $i -lt 100 ]; do
  sleep 0.1; i=$((i + 1))
done
QT_QPA_PLATFORM=xcb "$@"
rc=$?
exit $rc

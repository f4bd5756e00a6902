#!/bin/sh
# Runs a test program as a screen reader meets the program: on an X display of
# its own (on-display.sh: Xvfb with openbox), inside a session bus of its own
# with the accessibility bus launched on it, and with Qt's accessibility bridge
# on. Exit 77 (skipped) when a piece is missing.
#   on-a11y-bus.sh ON_DISPLAY_SH PROGRAM [ARGS...]
if [ "$1" = --inside ]; then
  shift
  launcher=/usr/libexec/at-spi-bus-launcher
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  bus=$!
  # The launcher is up once it owns its name on the session bus.
  i=0
  while ! dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true &&
        [ $i -lt 100 ]; do
    sleep 0.1; i=$((i + 1))
  done
  if [ $i -ge 100 ]; then
    echo "skipped: the accessibility bus did not start"; kill $bus 2>/dev/null; exit 77
  fi
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
  rc=$?
  kill $bus 2>/dev/null
  exit $rc
fi
on_display=$1
shift
for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (at-spi2-core, dbus)"
    exit 77
  fi
done
exec "$on_display" dbus-run-session -- "$0" --inside "$@"

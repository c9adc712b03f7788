#!/usr/bin/env bash
# Runs bench_ui_console_flood on its own Xvfb display with openbox, so that closing the
# console goes through a real window manager, as on a student's desktop.
#   usage: bench/console_under_window_manager.sh BUILD_FOLDER [seconds of flood] [display number]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-5}
display=:${3:-57}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $openbox $xvfb 2>/dev/null || true; wait' EXIT
for _ in $(seq 50); do DISPLAY=$display xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
openbox=$!
for _ in $(seq 50); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/bench_ui_console_flood" "$seconds"

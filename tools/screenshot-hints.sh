#!/usr/bin/env bash
# Takes docs/screenshots/tovin-hints.png: the message list with hints after a compile with
# three errors, under Xvfb with openbox, so the window has its frame.
# Usage: tools/screenshot-hints.sh [build folder] [jdk folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jdk=${2:-/usr/lib/jvm/java-17-openjdk-amd64}
cmake --build "$build" --target tovin_hints_screenshot -j 2
mkdir -p docs/screenshots
out=$PWD/docs/screenshots/tovin-hints.png
exe=$PWD/$build/tovin/ui/tovin_hints_screenshot
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  "openbox & ob=\$!; sleep 1; QT_QPA_PLATFORM=xcb '$exe' '$jdk' '$out'; status=\$?; kill \$ob; exit \$status"
echo "wrote $out"

#!/usr/bin/env bash
# Takes docs/screenshots/tovin-shell.png: the Java shell with two dogs made from the folder's
# compiled Dog and their memory drawn, under Xvfb with openbox, so the window has its frame.
# Usage: tools/screenshot-shell.sh [build folder] [jdk folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jdk=${2:-/usr/lib/jvm/java-17-openjdk-amd64}
cmake --build "$build" --target tovin_shell_screenshot -j 2
mkdir -p docs/screenshots
out=$PWD/docs/screenshots/tovin-shell.png
exe=$PWD/$build/tovin/ui/tovin_shell_screenshot
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  "openbox & ob=\$!; sleep 1; QT_QPA_PLATFORM=xcb '$exe' '$jdk' '$out'; status=\$?; kill \$ob; exit \$status"
echo "wrote $out"

#!/usr/bin/env bash
# Takes docs/screenshots/tovin-help.png, tovin-cross-reference.png and tovin-class-name.png:
# the help window, the cross-reference window and a wizard's class-name box, under Xvfb.
# Usage: tools/screenshot-tools.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tovin_tools_screenshots -j 2
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/tovin/resources/tovin_tools_screenshots" "$PWD/tovin/resources" "$PWD/docs/screenshots"
ls -l docs/screenshots/tovin-help.png docs/screenshots/tovin-cross-reference.png \
  docs/screenshots/tovin-class-name.png

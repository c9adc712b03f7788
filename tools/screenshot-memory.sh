#!/usr/bin/env bash
# Takes docs/screenshots/tovin-memory-accounts.png, -grid.png and -list.png: the Memory view
# alone on a bank's ArrayList of 30 accounts, an int[5][5] grid beside a short list, and a list
# of 100 nodes halfway through an insert (the structures bench_core_memory_structures measures).
# Usage: tools/screenshot-memory.sh [build folder] [name prefix]   (default: build tovin-memory)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=${2:-tovin-memory}
cmake --build "$build" --target tovin_memory_screenshot -j 2
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" "$PWD/$build/tovin/ui/tovin_memory_screenshot" \
    "$PWD/docs/screenshots" "$prefix"

#!/usr/bin/env bash
# Takes docs/screenshots/tovin-debug.png and tovin-debug-dark.png (and tovin-memory.png and
# tovin-memory-dark.png, the Memory view of two variables holding one array): a small program with a logic
# error paused in the debugger after two Step Overs, with the stop line shaded, the Variables
# (the last step's changes marked) and the call stack, on a light and on a dark desktop.
# Usage: tools/screenshot-debug.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tovin_debug_screenshot -j 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/Average.java" <<'JAVA'
/** The average of a student's marks. */
public class Average {
    public static void main(String[] args) {
        int[] marks = {72, 85, 90, 64};
        int total = 0;
        for (int i = 1; i < marks.length; i++) {
            total += marks[i];
        }
        double average = total / marks.length;
        System.out.println("Average: " + average);
    }
}
JAVA
mkdir -p docs/screenshots
exe=$PWD/$build/tovin/ui/tovin_debug_screenshot
shoot() {  # picture, then environment settings
    local out=$PWD/docs/screenshots/$1
    shift
    (cd "$work" && env "$@" xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$work/Average.java" \
        "$out" 7 2)
    echo "wrote $out"
}
shoot tovin-debug.png
shoot tovin-debug-dark.png TOVIN_SCREENSHOT_DARK=1

# The Memory view: two variables that hold one array, after the loop changed its first cell.
cat > "$work/Scores.java" <<'JAVA'
public class Scores {
    public static void main(String[] args) {
        int[] marks = {50, 65, 72, 49};
        int[] curved = marks;
        for (int i = 0; i < curved.length; i++) {
            curved[i] = curved[i] + 5;
        }
        System.out.println("Before: " + marks[0]);
    }
}
JAVA
shootMemory() {  # picture, then environment settings
    local out=$PWD/docs/screenshots/$1
    shift
    (cd "$work" && env "$@" xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$work/Scores.java" \
        "$out" 3 4 "marks[0] - 50")
    echo "wrote $out"
}
shootMemory tovin-memory.png
shootMemory tovin-memory-dark.png TOVIN_SCREENSHOT_DARK=1

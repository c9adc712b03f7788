#!/usr/bin/env bash
# Takes docs/screenshots/tovin-tests.png: a class and its JUnit tests, Test pressed, the Tests
# pane with the run's tree, the first failure's expected and actual side by side with the first
# difference said, the link to the failing line, and the gutter's marks on the test methods.
# Needs Debian's JUnit (sudo apt install junit5).
# Usage: tools/screenshot-tests.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tovin_tests_screenshot -j 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/Greeter.java" <<'JAVA'
/** Greets people by name. */
public class Greeter {
    public String greet(String name) {
        return "Hello, " + name + "!";
    }

    public String shout(String name) {
        return greet(name).toUpperCase();
    }

    public int letters(String name) {
        return name.length() / 0;
    }
}
JAVA
cat > "$work/GreeterTest.java" <<'JAVA'
import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class GreeterTest {
    private final Greeter greeter = new Greeter();

    @Test
    void testGreet() {
        assertEquals("Hello, Ada!", greeter.greet("Ada"));
    }

    @Test
    void testShout() {
        assertEquals("HELLO, ADA.", greeter.shout("Ada"));
    }

    @Test
    void testLetters() {
        assertEquals(3, greeter.letters("Ada"));
    }
}
JAVA
mkdir -p docs/screenshots
out=$PWD/docs/screenshots/tovin-tests.png
exe=$PWD/$build/tovin/ui/tovin_tests_screenshot
(cd "$work" && xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$work/GreeterTest.java" "$out")
echo "wrote $out"

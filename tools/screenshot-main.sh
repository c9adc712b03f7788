#!/usr/bin/env bash
# Takes docs/screenshots/tovin-main.png: the main window under Xvfb with a Java file open,
# and docs/screenshots/tovin-editor.png: a small program with a fault, after javac's messages
# about it reached the list and the editor's marks, and the same on a desktop in dark mode
# (tovin-editor-dark.png) and on a screen at twice the scale (tovin-editor-2x.png).
# Usage: tools/screenshot-main.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tovin_screenshot -j 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/Shapes.java" <<'JAVA'
import java.util.ArrayList;
import java.util.List;

/** Areas of a few shapes, largest first. */
public class Shapes {
    interface Shape {
        double area();
        String name();
    }

    record Circle(double radius) implements Shape {
        public double area() { return Math.PI * radius * radius; }
        public String name() { return "circle"; }
    }

    record Rectangle(double width, double height) implements Shape {
        public double area() { return width * height; }
        public String name() { return "rectangle"; }
    }

    public static void main(String[] args) {
        List<Shape> shapes = new ArrayList<>();
        shapes.add(new Circle(1.5));
        shapes.add(new Rectangle(2, 3));
        shapes.add(new Circle(0.5));
        shapes.sort((a, b) -> Double.compare(b.area(), a.area()));
        for (Shape shape : shapes) {
            System.out.printf("%-10s %8.2f%n", shape.name(), shape.area());
        }
    }
}
JAVA
mkdir -p docs/screenshots
out=$PWD/docs/screenshots/tovin-main.png
exe=$PWD/$build/tovin/ui/tovin_screenshot
# The start folder is a fresh one, as for a first start without settings.
(cd "$work" && xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$work/Shapes.java" "$out" 27)
echo "wrote $out"

cat > "$work/Greeter.java" <<'JAVA'
/** Greets the user a few times. */
public class Greeter {
    private static final int TIMES = 3;

    public static void main(String[] args) {
        String name = args.length > 0 ? args[0] : "world";
        for (int i = 1; i <= TIMES; i++) {
            // Each greeting on a line of its own
            System.out.println(i + ": Hello, " + name + '!')
        }
        char initial = name.charAt(0);
        System.out.printf("Initial: %c%n", initial);
    }
}
JAVA
javac=${JAVAC:-/usr/lib/jvm/java-17-openjdk-amd64/bin/javac}
(cd "$work" && "$javac" Greeter.java 2> comperrs.txt) || true
shoot() {  # picture, screen size, then environment settings
    local out=$PWD/docs/screenshots/$1 screen=$2
    shift 2
    (cd "$work" && env "$@" xvfb-run -a -s "-screen 0 ${screen}x24" "$exe" "$work/Greeter.java" \
        "$out" 9 "$work/comperrs.txt")
    echo "wrote $out"
}
shoot tovin-editor.png 1280x1024
shoot tovin-editor-dark.png 1280x1024 TOVIN_SCREENSHOT_DARK=1
shoot tovin-editor-2x.png 2560x2048 QT_SCALE_FACTOR=2

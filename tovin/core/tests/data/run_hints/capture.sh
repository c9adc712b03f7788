#!/bin/sh
# Captures java 17's error output of every program here into its folder's java17.txt; each
# program runs with nothing on standard input except Mis, which is given a word to misread.
set -e
JDK=${JDK:-/usr/lib/jvm/java-17-openjdk-amd64/bin}
cd "$(dirname "$0")"
for dir in */; do
    dir=${dir%/}
    work=/tmp/tovin-run-hints/$dir
    rm -rf "$work" && mkdir -p "$work" && cp "$dir"/*.java "$work"/
    "$JDK/javac" -d "$work" "$work"/*.java
    if [ "$dir" = Mis ]; then input=x; else input=; fi
    printf '%s' "$input" | "$JDK/java" -Xmx64m -cp "$work" "$dir" 2>"$dir/java17.txt" >/dev/null || true
done

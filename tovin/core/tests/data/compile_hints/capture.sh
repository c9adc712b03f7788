#!/bin/sh
# Captures javac 17's messages for every program here into its folder's javac17.txt. javac runs
# on a copy in /tmp, and that folder is written as /home/ann/java, as a student's would be.
set -e
JAVAC=${JAVAC:-/usr/lib/jvm/java-17-openjdk-amd64/bin/javac}
cd "$(dirname "$0")"
for dir in */; do
    dir=${dir%/}
    work=/tmp/tovin-hints/$dir
    rm -rf "$work" && mkdir -p "$work" && cp "$dir"/*.java "$work"/
    for source in "$work"/*.java; do "$JAVAC" -d "$work" "$source" 2>"$work/javac.txt" || true; done
    sed "s#$work#/home/ann/java#g" "$work/javac.txt" >"$dir/javac17.txt"
done

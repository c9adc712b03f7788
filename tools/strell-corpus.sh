#!/usr/bin/env bash
# Runs strell on every .java file of the JDK's own sources (Debian's openjdk-17-source) and
# every header under /usr/include, and checks each outcome (see strell_corpus).
#   usage: tools/strell-corpus.sh STRELL_EXE STRELL_CORPUS_EXE
set -euo pipefail
strell=$1
checker=$2
src_zip=$(dpkg -L openjdk-17-source 2>/dev/null | grep '/src\.zip$' | head -n 1 || true)
src_zip=${src_zip:-/usr/lib/jvm/openjdk-17/lib/src.zip}
if [ ! -f "$src_zip" ]; then
  echo "JDK sources not found (install openjdk-17-source)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$src_zip" '*.java' -d "$work/jdk"

run() {  # label, list file: two checkers, each on every other file
  echo "== $1: $(wc -l < "$2") files"
  split -n r/2 "$2" "$work/$1.part."
  local status=0
  "$checker" "$strell" "$work/scratch-$1-a" 20 < "$work/$1.part.aa" > "$work/$1.out.a" &
  local first=$!
  "$checker" "$strell" "$work/scratch-$1-b" 20 < "$work/$1.part.ab" > "$work/$1.out.b" || status=1
  wait "$first" || status=1
  cat "$work/$1.out.a" "$work/$1.out.b"
  return $status
}
find "$work/jdk" -type f -name '*.java' | sort > "$work/java.list"
find /usr/include -type f | sort > "$work/headers.list"
status=0
run java "$work/java.list" || status=1
run headers "$work/headers.list" || status=1
exit $status

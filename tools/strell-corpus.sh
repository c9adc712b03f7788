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

run() {  # label, list file
  echo "== $1: $(wc -l < "$2") files"
  "$checker" "$strell" "$work/scratch-$1" 20 < "$2"
}
find "$work/jdk" -type f -name '*.java' | sort > "$work/java.list"
find /usr/include -type f | sort > "$work/headers.list"
status=0
run java "$work/java.list" || status=1
run headers "$work/headers.list" || status=1
exit $status

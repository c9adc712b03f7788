#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (Debian's clang 14). Usage: fuzz/build.sh [output folder, default build-fuzz]
#   then: build-fuzz/strell_fuzz -jobs=1 -max_len=2048 -max_total_time=1200 \
#         fuzz/corpus-run fuzz/seeds
#   and:  build-fuzz/watch_fuzz -max_len=4096 -max_total_time=600 \
#         fuzz/watch-corpus-run fuzz/watch-seeds
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

sources=()
for f in strell/*.cpp; do
  [ "$f" = strell/main.cpp ] || sources+=("$f")
done
clang++ "${flags[@]}" -Istrell -Istrell/tests "${sources[@]}" fuzz/strell_fuzz.cpp \
  -o "$out/strell_fuzz"
echo "built $out/strell_fuzz"

# The watches' evaluator, with the rest of Tovin's core (plain C++, no Qt) it links against.
core=()
includes=(-Itovin/core/tests)
for dir in tovin/core/*/; do
  [ "$dir" = tovin/core/tests/ ] && continue
  includes+=("-I$dir")
  for f in "$dir"*.cpp; do
    [ -e "$f" ] && core+=("$f")
  done
done
clang++ "${flags[@]}" "${includes[@]}" "${core[@]}" fuzz/watch_fuzz.cpp -o "$out/watch_fuzz"
echo "built $out/watch_fuzz"

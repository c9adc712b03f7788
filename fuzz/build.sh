#!/usr/bin/env bash
# Builds the strell fuzz target with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (Debian's clang 14). Usage: fuzz/build.sh [output folder, default build-fuzz]
#   then: build-fuzz/strell_fuzz -jobs=1 -max_len=2048 -max_total_time=1200 \
#         fuzz/corpus-run fuzz/seeds
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
mkdir -p "$out"
sources=()
for f in strell/*.cpp; do
  [ "$f" = strell/main.cpp ] || sources+=("$f")
done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Istrell -Istrell/tests "${sources[@]}" fuzz/strell_fuzz.cpp -o "$out/strell_fuzz"
echo "built $out/strell_fuzz"

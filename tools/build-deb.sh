#!/usr/bin/env bash
# Sets up, builds and packs Tovin and strell into build/tovin_<version>_amd64.deb, to be
# installed with: sudo apt-get install ./build/tovin_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB)

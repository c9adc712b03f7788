#!/usr/bin/env bash
# Sets up, builds, installs into build/install and starts Tovin there, so that the
# folder it starts in holds its templates, help texts and strell.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
if [ ! -x build/tovin/ui/tovin ]; then
  echo "Tovin's windows are not built yet; strell is ready at build/strell/strell."
  exit 1
fi
cmake --install build --prefix "$PWD/build/install" >/dev/null
cd build/install/lib/tovin
exec ./tovin

#!/usr/bin/env bash
# Installs what is missing, builds Mox and starts the editor (arguments go to the editor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOX_BENCH=OFF
cmake --build build
if [ -x build/app/mox ]; then
  exec build/app/mox "$@"
else
  echo "Built everything that exists; the editor program is not part of this build yet."
fi

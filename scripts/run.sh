#!/usr/bin/env bash
# Installs what is missing, builds Mox and starts the editor (arguments go to the editor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOX_BENCH=OFF
# Only the editor and what it links: the tests and benchmarks are not built.
cmake --build build --target mox
exec build/app/mox "$@"

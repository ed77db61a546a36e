#!/usr/bin/env bash
# Installs what is missing, builds Mox and starts the editor (arguments go to the editor). The
# editor starts in the caller's folder, so a level named relative to it is found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOX_BENCH=OFF
# Only the editor and what it links: the tests and benchmarks are not built.
cmake --build "$root/build" --target mox
exec "$root/build/app/mox" "$@"

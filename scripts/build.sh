#!/usr/bin/env bash
# Configures and builds everything (program, Corvex, tests, benchmarks) in Release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$root/build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
[ "${QUILLON_WERROR:-}" = "ON" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_WERROR=$werror >/dev/null
cmake --build "$build" -j "$(nproc)"

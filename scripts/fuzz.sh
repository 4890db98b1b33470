#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang 14 under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-fuzz/) and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 120] [target ...]
# Targets: analog_open scope_import number_text corvex_exports (default: all).
# Each keeps its corpus in build-fuzz/corpus/<target>/; a failing input is
# left as build-fuzz/crash-* for an ordinary test case. Not part of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(analog_open scope_import number_text corvex_exports)

"$root/scripts/setup.sh"
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILLON_FUZZ=ON -DQUILLON_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "${QUILLON_JOBS:-$(nproc)}" --target fuzz_targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t: $seconds s"
  log="$build/fuzz_$t.log"
  if (cd "$build" && "$build/bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=65536 "$corpus" >"$log" 2>&1); then :; else status=1; fi
  grep -E 'DONE|stat::number_of_executed_units|ERROR|SUMMARY|Test unit written' "$log" | tail -6 || true
done
exit $status

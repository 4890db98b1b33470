#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# debug build of its own (build-sanitize-<compiler>/), once with GCC and once
# with Debian's clang 14, and runs the whole test suite under each. Any
# finding fails the run.
#   scripts/check-sanitizers.sh            both compilers
#   scripts/check-sanitizers.sh gcc|clang  one of them
# QUILLON_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

compilers=("$@")
[ ${#compilers[@]} -eq 0 ] && compilers=(gcc clang)

for c in "${compilers[@]}"; do
  if [ "$c" = clang ]; then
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
  fi
done

jobs=${QUILLON_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# Findings stop the test that made them; Qt's own allocations that live until
# the program ends are not counted as leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for c in "${compilers[@]}"; do
  case "$c" in
    gcc) cc=gcc; cxx=g++ ;;
    clang) cc=clang-14; cxx=clang++-14 ;;
    *) echo "unknown compiler: $c (gcc or clang)" >&2; exit 2 ;;
  esac
  build="$root/build-sanitize-$c"
  echo "== $c: building in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DQUILLON_WERROR=ON -DQUILLON_SANITIZE=address,undefined >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $c: running the tests"
  (cd "$build" && ctest --output-on-failure -j "$jobs")
done
echo "Sanitizers: no findings (${compilers[*]})."

#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang 14 under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-fuzz/) and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 120] [target ...]
# Targets (default: all):
#   analog_open       the Open of .txt, .csv and .qwf files
#   scope_import      the Import of scope (.wfm) files
#   digital_open      the Open of pattern (.DPAT) files, saved and opened again
#   save_reopen       every opened or imported document saved in each kind and
#                     opened again
#   number_text       the number text reader
#   corvex_exports    Corvex's numeric entries
#   usb_replies       the instrument's USB replies (a scripted USBTMC device)
#   serial_replies    the instrument's serial replies (a scripted port)
#   startup_settings  the settings files read at start-up
# Each starts from the seeds in tests/fuzz/corpus/<target>/ with its
# dictionary (tests/fuzz/dict/) and keeps what it finds in
# build-fuzz/corpus/<target>/; a failing input is left as build-fuzz/crash-*,
# to be fixed and added to the seeds, which the FuzzCorpus.<target> tests
# replay in the ordinary build. QUILLON_FUZZ_PARALLEL=n runs n targets at a
# time (default 1). Not part of CI.
#   To shrink a grown corpus back into the tree:
#   build-fuzz/bin/fuzz_<target> -merge=1 <empty folder> tests/fuzz/corpus/<target> build-fuzz/corpus/<target>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
shift || true
all=(analog_open scope_import digital_open save_reopen number_text corvex_exports usb_replies serial_replies
     startup_settings)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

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
# A small quarantine, given back to the system: the read-back's 1 MiB block
# buffers would otherwise pile up in AddressSanitizer's allocator past
# libFuzzer's 2 GB memory limit, though little of it is ever in use.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=1000}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

dictionary() {
  case "$1" in
    analog_open|scope_import|save_reopen) echo analog_files ;;
    usb_replies|serial_replies) echo link_replies ;;
    *) echo "$1" ;;
  esac
}

# Runs one target; its summary goes to build-fuzz/fuzz_<target>.log.
run() {
  local t=$1
  local corpus="$build/corpus/$t"
  local dict="$root/tests/fuzz/dict/$(dictionary "$t").dict"
  local args=(-max_total_time="$seconds" -print_final_stats=1 -max_len=65536 -timeout=60)
  [ -f "$dict" ] && args+=(-dict="$dict")
  mkdir -p "$corpus" "$build/artifacts/$t"
  (cd "$build" && "$build/bin/fuzz_$t" "${args[@]}" -artifact_prefix="$build/artifacts/$t/" \
      "$corpus" "$root/tests/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1)
}

parallel=${QUILLON_FUZZ_PARALLEL:-1}
status=0
pids=()
names=()
report() {
  local i=$1
  if wait "${pids[$i]}"; then :; else status=1; fi
  echo "== ${names[$i]}"
  grep -E 'DONE|stat::number_of_executed_units|ERROR|SUMMARY|fuzz check failed|Test unit written' \
    "$build/fuzz_${names[$i]}.log" | tail -6 || true
}
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$parallel" ]; then
    report 0
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
while [ ${#pids[@]} -gt 0 ]; do
  report 0
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
done
exit $status

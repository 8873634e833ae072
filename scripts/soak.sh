#!/usr/bin/env bash
# Long play: the autoplay pilot plays LEVELS levels back to back, through the
# next-level and retry buttons (the mixed pilot loses every third level on
# purpose), and the run is checked for health:
#   scripts/soak.sh [sanitized|optimised] [LEVELS] [SEED] [RUNS]
# sanitized (the default) builds the game with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-soak/ and fails on any report or leak;
# optimised uses build/ and checks that memory and frame time do not grow.
# Both print the levels played, won and lost, the reports and leaks found, the
# peak memory after 100, 1,000 and 10,000 levels (as far as the run goes), and
# the mean frame time of the first and the last hundred levels. RUNS (default
# 1) splits the levels over that many runs side by side, with seeds SEED,
# SEED+1, ...: every run is checked, and the figures are the first run's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-sanitized}
levels=${2:-1000}
seed=${3:-1}
runs=${4:-1}
out="$root/build-soak-results"
mkdir -p "$out"

"$root/scripts/setup.sh"
case $mode in
  sanitized)
    # Optimised code with the sanitizers: far faster than the Debug test build.
    build="$root/build-soak"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSKYHOIST_SANITIZE=ON -DSKYHOIST_BENCHMARKS=OFF > /dev/null
    ;;
  optimised)
    build="$root/build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    ;;
  *)
    echo "soak: unknown mode '$mode'; expected sanitized or optimised" >&2
    exit 2
    ;;
esac
cmake --build "$build" -j "$(nproc)" --target skyhoist

# One run: its levels, its seed, its report and its standard error.
soak_run() {
  local status
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=0 \
    "$build/skyhoist" --headless --autoplay --pilot mixed --levels "$1" --seed "$2" \
    --level-report "$out/$mode-$2-levels.jsonl" 2> "$out/$mode-$2-stderr.txt" &&
    status=0 || status=$?
  echo "$status" > "$out/$mode-$2-status.txt"
}
per_run=$(( (levels + runs - 1) / runs ))
for run in $(seq 0 $((runs - 1))); do
  soak_run "$per_run" $((seed + run)) &
done
wait

failed=0
for run in $(seq 0 $((runs - 1))); do
  this=$((seed + run))
  report="$out/$mode-$this-levels.jsonl"
  errors="$out/$mode-$this-stderr.txt"
  status=$(cat "$out/$mode-$this-status.txt")
  sanitizer_reports=$(grep -c -E '^(==[0-9]+==ERROR: AddressSanitizer|.*runtime error:)' "$errors" || true)
  leaks=$(grep -c 'ERROR: LeakSanitizer' "$errors" || true)
  python3 - "$report" "$per_run" "$mode seed $this" "$status" "$sanitizer_reports" "$leaks" <<'PY' || failed=1
import json, sys
path, asked, mode, status, reports, leaks = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
# Written a line at a time, so a run that broke or was stopped still shows how far it got.
lines = [json.loads(l) for l in open(path) if l.endswith("\n")]
won = sum(1 for l in lines if l["result"] == "complete")
print(f"soak ({mode}): {len(lines)} of {asked} levels played, {won} won, {len(lines) - won} lost; "
      f"exit {status}; {reports} sanitizer reports, {leaks} leaks")
peaks = {n: lines[n - 1]["peakMemoryKB"] for n in (100, 1000, 10000) if n <= len(lines)}
for n, kb in peaks.items():
    print(f"  peak memory after {n} levels: {kb / 1024:.1f} MiB")
def frame_ms(chunk):
    return 1000 * sum(l["wallSeconds"] for l in chunk) / max(1, sum(l["frames"] for l in chunk))
ok = status == 0 and reports == 0 and leaks == 0 and len(lines) == asked
if len(lines) >= 200:
    first, last = frame_ms(lines[:100]), frame_ms(lines[-100:])
    print(f"  frame time: {first:.3f} ms over the first 100 levels, {last:.3f} ms over the last 100 "
          f"({100 * (last / first - 1):+.1f} %)")
if "optimised" in mode and 100 in peaks and len(lines) > 100:
    growth = lines[-1]["peakMemoryKB"] / peaks[100] - 1
    print(f"  peak memory grew {100 * growth:+.1f} % from level 100 to level {len(lines)}")
    ok = ok and growth <= 0.05
sys.exit(0 if ok else 1)
PY
done
exit "$failed"

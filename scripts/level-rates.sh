#!/usr/bin/env bash
# How often the autoplay pilot wins a level, for balancing it:
#   scripts/level-rates.sh LEVEL_FILE [SEEDS] [PILOT]
# Plays the level alone with seeds 1..SEEDS (default 20) with PILOT (winning, the
# default; careless; or both) and prints the wins, losses and stalls of each,
# with the median game seconds a level took. Uses build/skyhoist, which
# scripts/play.sh or scripts/test.sh builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
level=${1:?usage: level-rates.sh LEVEL_FILE [SEEDS] [winning|careless|both]}
seeds=${2:-20}
pilots=${3:-winning}
[[ $pilots == both ]] && pilots="winning careless"
binary="$root/build/skyhoist"
report=$(mktemp)
trap 'rm -f "$report"' EXIT

for pilot in $pilots; do
  won=0 lost=0 stalled=0 seconds=()
  for seed in $(seq 1 "$seeds"); do
    status=0
    "$binary" --headless --autoplay --pilot "$pilot" --levels 1 --seed "$seed" \
      --level "$level" --level-report "$report" > /dev/null || status=$?
    if [[ $status -eq 4 ]]; then
      stalled=$((stalled + 1))
      continue
    elif [[ $status -ne 0 ]]; then
      echo "level-rates: seed $seed stopped the game (exit $status)" >&2
      exit "$status"
    fi
    line=$(cat "$report")
    [[ $line == *'"result":"complete"'* ]] && won=$((won + 1)) || lost=$((lost + 1))
    seconds+=("$(sed 's/.*"gameSeconds":\([0-9.]*\).*/\1/' <<< "$line")")
  done
  median=$(printf '%s\n' "${seconds[@]:-0}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  printf '%s %s: won %d, lost %d, stalled %d of %d; median %.1f s of play\n' \
    "$(basename "$level")" "$pilot" "$won" "$lost" "$stalled" "$seeds" "$median"
done

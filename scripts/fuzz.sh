#!/usr/bin/env bash
# Fuzzes the scene and template loader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Builds fuzz/fuzz_loader.cpp with the game's sources into
# build-fuzz/, runs it for SECONDS (default 60) in JOBS processes (default 1) over
# fuzz/corpus/loader/, then merges what it found back into that corpus, minimised.
# Inputs that crash land in build-fuzz/crashes/; replay one with
#   build-fuzz/fuzz_loader build-fuzz/crashes/<file>
# Needs Debian's clang (apt-get install clang).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
build="$root/build-fuzz"
corpus="$root/fuzz/corpus/loader"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: needs clang++ (apt-get install clang)" >&2
  exit 1
fi
mkdir -p "$build/crashes" "$build/found"

# A ninja file, so only what changed is rebuilt.
flags="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined"
flags+=" -fno-sanitize-recover=all -DGLM_FORCE_CTOR_INIT -DGLM_ENABLE_EXPERIMENTAL"
flags+=" -I$root $(pkg-config --cflags stb) -isystem /usr/include/bullet"
{
  echo "flags = $flags"
  echo "rule cxx"
  echo "  command = clang++ \$flags -MMD -MF \$out.d -c \$in -o \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "rule link"
  echo "  command = clang++ \$flags \$in $(pkg-config --libs stb bullet) -o \$out"
  objects=()
  while IFS= read -r source; do
    object="obj/${source%.cpp}.o"
    objects+=("$object")
    echo "build $object: cxx $root/$source"
  done < <(cd "$root" && find platform core flow helicopter squad enemies fuzz -name '*.cpp' | sort)
  echo "build fuzz_loader: link ${objects[*]}"
} > "$build/build.ninja"
ninja -C "$build" fuzz_loader

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run=(-max_len=4096 -timeout=10 -dict="$root/fuzz/loader.dict" -artifact_prefix="$build/crashes/")
if [[ $jobs -gt 1 ]]; then
  run+=(-fork="$jobs")
fi
"$build/fuzz_loader" "${run[@]}" -max_total_time="$seconds" "$build/found" "$corpus"

# Keep the hand-written seeds, and only what reaches code they do not. Hit counts are
# left out of the comparison (-use_counters=0): they would keep thousands of near copies.
merged="$build/merged"
rm -rf "$merged"
mkdir -p "$merged"
cp "$corpus"/seed-* "$merged"/
"$build/fuzz_loader" -merge=1 -use_counters=0 -max_len=4096 "$merged" "$corpus" "$build/found"
rm -rf "$corpus"
mv "$merged" "$corpus"
rm -rf "$build/found"
echo "fuzz: corpus now holds $(ls "$corpus" | wc -l) inputs"

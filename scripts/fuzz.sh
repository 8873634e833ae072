#!/usr/bin/env bash
# Fuzzes one of the game's readers with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   scripts/fuzz.sh [loader|input] [SECONDS] [JOBS]
# loader (the default) is the scene and template loader, fuzz/fuzz_loader.cpp; input is
# the input script parser, fuzz/fuzz_input_script.cpp. Builds the target with the game's
# sources into build-fuzz/, runs it for SECONDS (default 60) in JOBS processes (default 1)
# over fuzz/corpus/<target>/, then merges what it found back into that corpus, minimised.
# SKYHOIST_BUILD_JOBS (default 2) is how many compilers the build runs at once.
# Inputs that crash land in build-fuzz/crashes/; replay one with
#   build-fuzz/fuzz_<target> build-fuzz/crashes/<file>
# Installs what it needs (clang and libFuzzer) through scripts/setup.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=loader
if [[ $# -gt 0 && ! $1 =~ ^[0-9]+$ ]]; then  # a bare number is SECONDS, as before
  target=$1
  shift
fi
seconds=${1:-60}
jobs=${2:-1}
case $target in
  loader) dict="$root/fuzz/loader.dict" max_len=8192 ;;  # a character piece runs to 5 KB
  input) dict="$root/fuzz/input.dict" max_len=8192 ;;
  *)
    echo "fuzz: unknown target '$target'; expected loader or input" >&2
    exit 2
    ;;
esac
build="$root/build-fuzz"
corpus="$root/fuzz/corpus/$target"
binary="fuzz_$target"

"$root/scripts/setup.sh" --fuzz
mkdir -p "$build/crashes" "$build/found-$target"

# Object files of the listed folders, one per line, for the ninja file below. The window
# back end (SDL and GL) stays out: no target here opens a window.
objects_of() {
  (cd "$root" && find "$@" -name '*.cpp' ! -name 'fuzz_*.cpp' ! -path app/main.cpp \
    ! -path 'platform/window/*' | sort)
}

# A ninja file, so only what changed is rebuilt. Each target links its own fuzz_*.cpp
# and no other, so each binary has one LLVMFuzzerTestOneInput.
flags="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined"
flags+=" -fno-sanitize-recover=all -DGLM_FORCE_CTOR_INIT -DGLM_ENABLE_EXPERIMENTAL"
flags+=" -DSKYHOIST_ASSETS_DIR=\\\"$root/assets\\\""
flags+=" -I$root $(pkg-config --cflags stb) -isystem /usr/include/bullet"
{
  echo "flags = $flags"
  echo "rule cxx"
  echo "  command = clang++ \$flags -MMD -MF \$out.d -c \$in -o \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "rule link"
  echo "  command = clang++ \$flags \$in $(pkg-config --libs stb bullet) -o \$out"
  game=()
  while IFS= read -r source; do
    game+=("obj/${source%.cpp}.o")
    echo "build obj/${source%.cpp}.o: cxx $root/$source"
  done < <(objects_of platform core flow helicopter squad enemies fuzz)
  runner=()
  while IFS= read -r source; do
    runner+=("obj/${source%.cpp}.o")
    echo "build obj/${source%.cpp}.o: cxx $root/$source"
  done < <(objects_of app)
  echo "build obj/fuzz/fuzz_loader.o: cxx $root/fuzz/fuzz_loader.cpp"
  echo "build obj/fuzz/fuzz_input_script.o: cxx $root/fuzz/fuzz_input_script.cpp"
  echo "build fuzz_loader: link ${game[*]} obj/fuzz/fuzz_loader.o"
  echo "build fuzz_input: link ${game[*]} ${runner[*]} obj/fuzz/fuzz_input_script.o"
} > "$build/build.ninja"
ninja -C "$build" -j "${SKYHOIST_BUILD_JOBS:-2}" "$binary"  # the machine is shared

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run=(-max_len="$max_len" -timeout=10 -dict="$dict" -artifact_prefix="$build/crashes/")
if [[ $jobs -gt 1 ]]; then
  run+=(-fork="$jobs")
fi
"$build/$binary" "${run[@]}" -max_total_time="$seconds" "$build/found-$target" "$corpus"

# Keep the hand-written seeds, and only what reaches code they do not. Hit counts are
# left out of the comparison (-use_counters=0): they would keep thousands of near copies.
merged="$build/merged-$target"
rm -rf "$merged"
mkdir -p "$merged"
cp "$corpus"/seed-* "$merged"/
"$build/$binary" -merge=1 -use_counters=0 -max_len="$max_len" "$merged" "$corpus" \
  "$build/found-$target"
rm -rf "$corpus"
mv "$merged" "$corpus"
rm -rf "$build/found-$target"
echo "fuzz: $target corpus now holds $(ls "$corpus" | wc -l) inputs"

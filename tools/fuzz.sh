#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs each one:
#   tools/fuzz.sh smoke          about a minute in all, from the committed seeds (CI)
#   tools/fuzz.sh long SECONDS   SECONDS per target, keeping what it learns in build-fuzz/
# A crash stops the run with the fuzzer's report and a non-zero exit status; the input that
# caused it is left in build-fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-smoke}"
case "$mode" in
  smoke) total=60 ;;
  long) total="${2:?usage: tools/fuzz.sh long SECONDS}" ;;
  *) echo "usage: tools/fuzz.sh smoke | long SECONDS" >&2; exit 2 ;;
esac

targets=()
for list in "$root"/fuzz/*/CMakeLists.txt; do
  [ -e "$list" ] || continue
  targets+=("$(basename "$(dirname "$list")")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets"
  exit 0
fi

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$build" -j "$(nproc)" --target "${names[@]}"

if [ "$mode" = smoke ]; then
  seconds=$(( total / ${#targets[@]} ))
  [ "$seconds" -ge 5 ] || seconds=5
else
  seconds="$total"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t/fuzz_$t"
  seeds="$root/fuzz/$t/corpus"
  # New inputs go to a corpus of the build's own, so the committed seeds stay as they are;
  # the smoke run starts afresh each time so that it stays short and repeatable.
  corpus="$build/corpus/$t"
  [ "$mode" = smoke ] && rm -rf "$corpus"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  echo "== fuzz_$t: $mode run, ${seconds} s"
  # Patterns near the automaton's state bound take several seconds each under the
  # sanitizers (more on a busy machine), so only an input slower than a minute is a hang.
  "$exe" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "${dirs[@]}"
done

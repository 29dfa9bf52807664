#!/usr/bin/env bash
# Fuzzes targets of a build made with -DTARNO_FUZZ=ON, one after the other.
#   tests/fuzz/run_fuzz.sh BUILD_DIR SECONDS [NAME...]   (no NAME: every target)
# e.g. tests/fuzz/run_fuzz.sh build/fuzz 900   runs each target 15 minutes.
# New inputs that reach new code are kept in BUILD_DIR/tests/fuzz/corpus/NAME;
# an input that crashes is saved as BUILD_DIR/tests/fuzz/artifacts/NAME-*,
# and the run ends with status 1. Rerun one input with
#   BUILD_DIR/tests/fuzz/fuzz_NAME FILE
# The name tarno stands for the program itself (built in BUILD_DIR when the
# whole build is made): random sessions of statements of every kind, in both
# syntaxes, piped into its standard input (fuzz_binary.py says more).
#
#   tests/fuzz/run_fuzz.sh --smoke BUILD_DIR RUNS NAME
# is the short run of the test command: RUNS inputs with a fixed random seed,
# starting from the seeds alone (a scratch corpus, removed afterwards), so
# that it tries the same inputs on every run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then
  smoke=1
  shift
fi
[ $# -ge 2 ] || { echo "usage: $0 [--smoke] BUILD_DIR SECONDS|RUNS [NAME...]" >&2; exit 2; }
top=$(cd "$1" && pwd)
build=$top/tests/fuzz
seconds=$2
shift 2
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for binary in "$build"/fuzz_*; do names+=("$(basename "$binary" | sed 's/^fuzz_//')"); done
  [ -x "$top/tarno" ] && names+=(tarno)
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${names[@]}"; do
  if [ "$name" = tarno ]; then
    echo "fuzzing the tarno program for ${seconds}s"
    "$here/fuzz_binary.py" "$top" "$seconds" || status=1
    continue
  fi
  mkdir -p "$build/artifacts"
  # The fuzzer refuses an empty dictionary: a target without one gets none.
  dict=()
  [ -s "$build/$name.dict" ] && dict=(-dict="$build/$name.dict")
  if [ $smoke -eq 1 ]; then
    corpus=$(mktemp -d "$build/smoke-$name.XXXXXX")
    length=(-runs="$seconds" -seed=1)
    echo "fuzzing $name for $seconds inputs"
  else
    corpus=$build/corpus/$name
    mkdir -p "$corpus"
    length=(-max_total_time="$seconds")
    echo "fuzzing $name for ${seconds}s"
  fi
  "$build/fuzz_$name" "${length[@]}" -timeout=10 -rss_limit_mb=2560 -max_len=4096 \
    "${dict[@]}" -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
    "$corpus" "$here/seeds/$name" 2>&1 | grep --line-buffered -v '^#[0-9].*\(NEW\|REDUCE\|pulse\)'
  result=${PIPESTATUS[0]}
  [ $smoke -eq 1 ] && rm -rf "$corpus"
  if [ "$result" -ne 0 ]; then
    echo "fuzz_$name failed (status $result); inputs: $build/artifacts/$name-*"
    status=1
  fi
done
exit $status

#!/bin/sh
# Runs every fuzz target in <build>/fuzz for <seconds> each, from its seed corpus when it has
# one (fuzz/seeds/fuzz_<library>_<name>/). Fails on the first crash, leak or sanitizer report.
# Usage: tools/fuzz.sh <build dir> <seconds>
set -eu
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="$root/fuzz/seeds/$name"
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" -print_final_stats=1 "$corpus" 2>"$work/$name.log" \
    || { tail -n 60 "$work/$name.log"; echo "fuzz target $name failed" >&2; exit 1; }
  grep -E "stat::number_of_executed_units" "$work/$name.log" || true
done

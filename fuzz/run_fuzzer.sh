#!/usr/bin/env bash
# Runs one libFuzzer program on its seed corpus without writing into it.
#
#   run_fuzzer.sh <program> <artifact folder> <seed folder|-> <dictionary|-> [libFuzzer flags...]
#
# The seeds are copied into a fresh temporary folder, which comes first on
# the command line and so is the one folder libFuzzer adds new inputs to;
# the seed folder follows as a second corpus that is only read. The
# temporary folder is removed afterwards. A crashing input is written to
# the artifact folder as crash-<sha1> (timeout-..., oom-... for hangs and
# memory), where it outlives the run.
set -euo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 <program> <artifact folder> <seed folder|-> <dictionary|-> [libFuzzer flags...]" >&2
  exit 2
fi
program=$1 artifacts=$2 seeds=$3 dictionary=$4
shift 4

work=$(mktemp -d "${TMPDIR:-/tmp}/camvox-fuzz-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

corpora=("$work")
if [ "$seeds" != "-" ]; then
  cp -R "$seeds"/. "$work"/
  chmod -R u+w "$work"
  corpora+=("$seeds")
fi
# ASan keeps the last 16 MB of freed memory in quarantine instead of 256 MB:
# a use after free is still caught while the freed block is among the last
# 16 MB freed (many inputs' worth for these targets), and a target no longer
# spends its run faulting in fresh pages while the quarantine fills (two to
# three times the inputs per second when all targets run at once, half the
# memory). A quarantine_size_mb given in ASAN_OPTIONS wins.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

flags=("-artifact_prefix=$artifacts/")
if [ "$dictionary" != "-" ]; then
  flags+=("-dict=$dictionary")
fi
"$program" "${flags[@]}" "$@" "${corpora[@]}"

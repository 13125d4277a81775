#!/usr/bin/env bash
# A look at the soak peers by hand: starts camvox-soakpeers in a throw-away
# home and data root, sends a report, a short talk spell, quiet, a report,
# an unknown command and quit, and prints every line the peers answer.
# Without the program side no camera command arrives: the reports show the
# changes as missed or pending. The exit code is the peers' own.
#
#   tools/soakpeers/self-check.sh [path to camvox-soakpeers] [peers options...]
#   e.g. tools/soakpeers/self-check.sh build/bin/camvox-soakpeers --groups 12 --black-holed 2
set -u
peers=${1:-build/bin/camvox-soakpeers}
shift || true
tmp=$(mktemp -d "${TMPDIR:-/tmp}/camvox-soakpeers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/root"
{
  sleep 1
  echo report
  echo "talk 300"
  sleep 2
  echo quiet
  echo report
  echo "no such command"
  echo quit
} | HOME="$tmp/home" CAMVOX_DATA_ROOT="$tmp/root" "$peers" "$@"

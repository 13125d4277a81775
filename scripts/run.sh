#!/usr/bin/env bash
# Installs the Debian packages, builds and starts Camvox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/bin/Camvox "$@"

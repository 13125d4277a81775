#!/usr/bin/env bash
# Installs the Debian packages, builds and starts Camvox. Without a display
# (no DISPLAY or WAYLAND_DISPLAY), Camvox runs on a virtual X server started
# by xvfb-run, and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display found; starting Camvox on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a ./build/bin/Camvox "$@"
fi
exec ./build/bin/Camvox "$@"

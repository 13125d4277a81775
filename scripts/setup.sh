#!/usr/bin/env bash
# Installs every Debian package Camvox needs to build, run and test.
# Idempotent: when everything is already installed it returns at once.
# With --bench it also installs what bench_http compares against: nginx-light
# and wrk (the package's nginx service is stopped and disabled again), and
# what bench_idle drives the program's window with.
set -euo pipefail

BENCH=0
if [ "${1:-}" = "--bench" ]; then BENCH=1; fi

PACKAGES=(
  ccache build-essential cmake ninja-build pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools
  libqt5websockets5-dev libqt5webchannel5-dev qtwebengine5-dev libqt5x11extras5-dev
  libqt5sql5-sqlite libssh-dev libssl-dev libquazip1-qt5-dev zlib1g-dev
  xvfb xauth clang libclang-rt-14-dev sqlite3 openssl curl unzip
  fonts-liberation fonts-wqy-zenhei python3 librsvg2-2 libcairo2
  libspdlog-dev  # bench_logger's anchor only; the program does not use it
  libcurl4-openssl-dev  # bench_camhttp's prototype only; the program does not use it
)
# bench_idle drives the real program on Xvfb: xdotool, xprop and xwininfo
# (x11-utils), import (imagemagick); openbox and trayer give it a window
# manager and a system tray.
BENCH_PACKAGES=(nginx-light wrk xdotool x11-utils imagemagick openbox trayer)
if [ "$BENCH" -eq 1 ]; then PACKAGES+=("${BENCH_PACKAGES[@]}"); fi
BACKPORTS_PACKAGES=(libsqlcipher-dev sqlcipher)

missing=()
for p in "${PACKAGES[@]}" "${BACKPORTS_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The SQLCipher 4 format needs the 4.x library; bookworm's main suite ships 3.4.
if dpkg-query -W -f='${Version}' libsqlcipher-dev 2>/dev/null | grep -q '^3\.'; then
  missing+=(libsqlcipher-dev)
fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Add the backports suite of the mirror this machine already uses.
if ! grep -rqs "bookworm-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  mirror=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1=="deb" && $0 !~ /security/ {for (i=2;i<=NF;i++) if ($i ~ /^(https?|ftp|file):/) {print $i; exit}}' /etc/apt/sources.list)
  fi
  if [ -z "$mirror" ]; then
    echo "setup: cannot find the Debian mirror in the apt sources" >&2
    exit 1
  fi
  echo "deb $mirror bookworm-backports main" | $SUDO tee /etc/apt/sources.list.d/camvox-backports.list >/dev/null
fi

$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}"
$SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports "${BACKPORTS_PACKAGES[@]}"
if [ "$BENCH" -eq 1 ]; then
  # bench_http starts its own nginx with a private configuration; the
  # package's system service must not keep running.
  if command -v systemctl >/dev/null 2>&1 && systemctl list-unit-files nginx.service >/dev/null 2>&1; then
    $SUDO systemctl disable --now nginx.service >/dev/null 2>&1 || true
  fi
  if [ -f /run/nginx.pid ]; then $SUDO kill "$(cat /run/nginx.pid)" 2>/dev/null || true; fi
fi
echo "setup: done"

#!/usr/bin/env bash
# Runs one test program inside a throw-away home and data root.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/camvox-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/root" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home"
export CAMVOX_DATA_ROOT="$tmp/root"
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_CACHE_HOME="$tmp/home/.cache"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QUICK_BACKEND=software
# Every outside address of the usage reports and the software updater points at a closed port of
# 127.0.0.1, and the local web channel takes any free port: no test reaches
# another host. A test with its own fixture sets its own address.
export CAMVOX_COLLECTION_HOST=127.0.0.1:1
export CAMVOX_GEOLOCATION_HOST=127.0.0.1:1
export CAMVOX_ANALYTICS_PAGE=http://127.0.0.1:1
export CAMVOX_WEBCHANNEL_PORT=0
export CAMVOX_UPDATE_SERVER=http://127.0.0.1:1
"$@"

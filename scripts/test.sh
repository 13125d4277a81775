#!/usr/bin/env bash
# Installs the Debian packages, builds everything and runs every test:
# the Qt Test programs, then all libFuzzer targets together for a short fixed
# time, each from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc)
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs")

if ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMVOX_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  # Every fuzz target runs at the same time, each for its fixed time.
  fuzz_tests=$(cd build-fuzz && ctest -N -L fuzz | sed -n 's/^Total Tests: //p')
  (cd build-fuzz && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -L fuzz \
     -j "$(( fuzz_tests > jobs ? fuzz_tests : jobs ))")
fi

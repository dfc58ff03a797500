#!/usr/bin/env bash
# Builds HeronFarm and makes its Debian package in build/ (install it with
# sudo apt install ./build/heronfarm_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DHERONFARM_TESTS=OFF > /dev/null
cmake --build build
(cd build && cpack -G DEB -B . > /dev/null)
ls build/heronfarm_*.deb

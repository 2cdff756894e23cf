#!/usr/bin/env bash
# Builds the program and makes its Debian package with CPack: BUILD_DIR/brenlo_<versión>_<arquitectura>.deb
#
#   scripts/package.sh [BUILD_DIR]      (build/ unless given)
#
# Install it with: sudo apt-get install ./build/brenlo_*.deb
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
build_dir=${1:-$repo/build}

./scripts/install-deps.sh

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only what the package holds: the tests and benchmarks are not needed for it.
cmake --build "$build_dir" -j2 --target brenlo brenlo_desktop_icons brenlo_manual

cd "$build_dir"
rm -f brenlo_*.deb
cpack -G DEB
ls "$build_dir"/brenlo_*.deb

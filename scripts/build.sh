#!/usr/bin/env bash
# Configures and builds KOVL into build/ (binaries in build/bin). Extra arguments go to CMake,
# e.g. scripts/build.sh -DKOVL_WERROR=ON. KOVL_BUILD_TARGETS names the targets to build
# (default: everything the configuration has).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${KOVL_BUILD_TYPE:-Release}" "$@" >/dev/null
targets=()
for target in ${KOVL_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"

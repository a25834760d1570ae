#!/usr/bin/env bash
# Configures and builds KOVL into build/ (binaries in build/bin). Extra arguments go to CMake,
# e.g. scripts/build.sh -DKOVL_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${KOVL_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build build --parallel "$(nproc)"

#!/usr/bin/env bash
# Builds KOVL and runs every test: unit and program tests, fuzz corpus replay, a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
scripts/fuzz.sh "${KOVL_FUZZ_SECONDS:-60}"

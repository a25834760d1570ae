#!/usr/bin/env bash
# Builds KOVL (Release, warnings as errors) and runs every test: unit and program tests, the
# Debian package's checks, the fuzz corpus replay and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
scripts/build.sh -DKOVL_WERROR=ON -DKOVL_BUILD_TESTS=ON -DKOVL_BUILD_BENCH=ON -DKOVL_BUILD_FUZZ=ON
scripts/check-packages.sh build/CMakeCache.txt
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
# The Debian package of this same Release build, checked as an installation would meet it.
scripts/check-package.sh "$(scripts/make-package.sh)"
scripts/fuzz.sh "${KOVL_FUZZ_SECONDS:-60}"

#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the three programs (without tests or benchmarks, so a
# first start is quick) and opens the bundled sample recording in the workstation.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
KOVL_BUILD_TARGETS="KOVL KOVL_WIFI kovl-cli sample_recording" scripts/build.sh -DKOVL_WERROR=OFF
exec build/bin/KOVL build/sample/sample.bbu

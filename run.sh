#!/usr/bin/env bash
# Builds KOVL and opens the bundled sample recording in the workstation.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
scripts/build.sh -DKOVL_WERROR=OFF
exec build/bin/KOVL build/sample/sample.bbu

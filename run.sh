#!/usr/bin/env bash
# Builds KOVL and opens the bundled sample recording.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
scripts/build.sh
sample=build/sample/sample.bbu
if [ -x build/bin/KOVL ]; then
    exec build/bin/KOVL "$sample"
fi
build/bin/kovl-cli info "$sample"

#!/usr/bin/env bash
# Builds KOVL (Release) and makes the Debian package build/package/kovl_VERSION_amd64.deb, then
# checks it as CI does: files, dependencies, the programs run unpacked, desktop entries, lintian.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
scripts/build.sh
deb="$(scripts/make-package.sh)"
scripts/check-package.sh "$deb"
echo "$deb"

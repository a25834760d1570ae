#!/usr/bin/env bash
# Makes the Debian package from the Release build in build/ (configured and built before, by
# scripts/build.sh): build/package/kovl_VERSION_amd64.deb. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CPackConfig.cmake ] || { echo "make-package: no build/CPackConfig.cmake (build first)" >&2; exit 1; }
rm -f build/package/kovl_*_amd64.deb
(cd build && cpack -G DEB >/dev/null 2> >(grep -v "^CPackDeb: - Generating dependency list" >&2))
ls build/package/kovl_*_amd64.deb

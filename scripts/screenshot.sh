#!/usr/bin/env bash
# Takes the README's screenshot of the workstation on the bundled sample, in a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/main-window.png}"
statistics="${2:-docs/statistics.png}"
viewer="${3:-docs/operation-viewer.png}"
mkdir -p "$(dirname "$out")" "$(dirname "$statistics")" "$(dirname "$viewer")"
scripts/build.sh >/dev/null
# KOVL_SCREENSHOT makes the window save itself once the sample is shown, then quit.
KOVL_SCREENSHOT="$PWD/$out" KOVL_SCREENSHOT_STATISTICS="$PWD/$statistics" \
    KOVL_SCREENSHOT_VIEWER="$PWD/$viewer" KOVL_OPEN_COMMAND=true XDG_DATA_HOME="$(mktemp -d)" \
    xvfb-run -a -s "-screen 0 1400x1000x24" build/bin/KOVL "$PWD/build/sample/sample.bbu"
echo "wrote $out, $statistics, $viewer"

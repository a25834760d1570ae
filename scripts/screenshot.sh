#!/usr/bin/env bash
# Pictures of the workstation on the bundled sample, taken in a virtual X server under the
# Russian locale: the README's (docs/*.png) and the manual's (docs/help/registrator/*.png).
#   scripts/screenshot.sh                 regenerate both sets at 1366x768
#   scripts/screenshot.sh DIR [WxH] [FILE] every page, sub-page, viewer page and dialog into DIR
# The program runs from a scratch copy in a neutral folder, so no path of this machine shows and
# nothing is written next to the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null

target="${1:-}"
size="${2:-1366x768}"
sample="${3:-$PWD/build/sample/sample.bbu}"
work="$(mktemp -d /tmp/kovl.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/KOVL/Данные" "$work/pictures"
cp build/bin/KOVL "$work/KOVL/"
cp "$sample" "$work/KOVL/Данные/$(basename "$sample")"

KOVL_SCREENSHOT_DIR="$work/pictures" KOVL_OPEN_COMMAND=true \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
    xvfb-run -a -s "-screen 0 ${size}x24" "$work/KOVL/KOVL" "$work/KOVL/Данные/$(basename "$sample")" \
    2> >(grep -v XDG_RUNTIME_DIR >&2)

if [ -n "$target" ]; then
    mkdir -p "$target"
    cp "$work"/pictures/*.png "$target/"
    echo "wrote $(ls "$work/pictures" | wc -l) pictures to $target"
    exit 0
fi
cp "$work/pictures/main.png" docs/main-window.png
cp "$work/pictures/statistics-1.png" docs/statistics.png
cp "$work/pictures/viewer-cycle.png" docs/operation-viewer.png
mkdir -p docs/help/registrator
cp "$work/pictures/main.png" docs/help/registrator/main.png
cp "$work/pictures/statistics-1.png" docs/help/registrator/statistics.png
cp "$work/pictures/operational-1.png" docs/help/registrator/operational.png
cp "$work/pictures/period.png" docs/help/registrator/period.png
cp "$work/pictures/viewer-20s.png" docs/help/registrator/viewer.png
# The first page of protocol No 2 as its PDF shows it.
build/bin/kovl-cli report "$sample" --kind 2 --rows 10 --format pdf -o "$work/protocol2.pdf"
pdftoppm -r 70 -f 1 -l 1 -png -singlefile "$work/protocol2.pdf" docs/protocol2-page
echo "wrote docs/main-window.png, docs/statistics.png, docs/operation-viewer.png, docs/protocol2-page.png, docs/help/registrator/*.png"

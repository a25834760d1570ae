#!/usr/bin/env bash
# Pictures of the workstation on the bundled sample, taken in a virtual X server under the
# Russian locale: the README's (docs/*.png) and the manual's (docs/help/registrator/*.png). A few
# more generated recordings lie beside the sample for the fleet summary; the resource document
# is pictured by headless Chromium.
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
# More recordings beside it, for the fleet summary of that folder.
mkdir -p "$work/KOVL/Данные/Участок 2"
for seed in 2 3 4; do build/bin/kovl-cli sample --seed $seed -o "$work/KOVL/Данные/кран-$seed.bbu"; done
for seed in 5 6 7; do
    build/bin/kovl-cli sample --seed $seed -o "$work/KOVL/Данные/Участок 2/кран-$seed.bbu"
done

KOVL_SCREENSHOT_DIR="$work/pictures" KOVL_OPEN_COMMAND=true \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
    xvfb-run -a -s "-screen 0 ${size}x24" "$work/KOVL/KOVL" "$work/KOVL/Данные/$(basename "$sample")" \
    2> >(grep -v XDG_RUNTIME_DIR >&2)

# The resource document as a browser shows it.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,2300 \
    --screenshot="$work/pictures/resource-document.png" "file://$work/pictures/resource.html" \
    >/dev/null 2>&1 || echo "chromium could not take the document's picture" >&2

if [ -n "$target" ]; then
    mkdir -p "$target"
    cp "$work"/pictures/*.png "$target/"
    echo "wrote $(ls "$work/pictures" | wc -l) pictures to $target"
    exit 0
fi
cp "$work/pictures/main.png" docs/main-window.png
cp "$work/pictures/statistics-1.png" docs/statistics.png
cp "$work/pictures/viewer-cycle.png" docs/operation-viewer.png
cp "$work/pictures/statistics-4.png" docs/resource.png
cp "$work/pictures/fleet.png" docs/fleet.png
cp "$work/pictures/resource-document.png" docs/resource-document.png
mkdir -p docs/help/registrator
cp "$work/pictures/main.png" docs/help/registrator/main.png
cp "$work/pictures/statistics-1.png" docs/help/registrator/statistics.png
cp "$work/pictures/operational-1.png" docs/help/registrator/operational.png
cp "$work/pictures/period.png" docs/help/registrator/period.png
cp "$work/pictures/viewer-20s.png" docs/help/registrator/viewer.png
cp "$work/pictures/statistics-4.png" docs/help/registrator/resource.png
cp "$work/pictures/fleet.png" docs/help/registrator/fleet.png
# The first page of protocol No 2 as its PDF shows it.
build/bin/kovl-cli report "$sample" --kind 2 --rows 10 --format pdf -o "$work/protocol2.pdf"
pdftoppm -r 70 -f 1 -l 1 -png -singlefile "$work/protocol2.pdf" docs/protocol2-page
echo "wrote docs/main-window.png, docs/statistics.png, docs/operation-viewer.png," \
    "docs/resource.png, docs/resource-document.png, docs/fleet.png, docs/protocol2-page.png," \
    "docs/help/registrator/*.png"

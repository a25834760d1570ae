#!/usr/bin/env bash
# A document written by kovl-cli, opened in headless Chromium: the browser must decode the
# Windows-1251 page through its META line and show the Cyrillic texts and the tables.
set -euo pipefail
cli="$1"
sample="$2"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$browser" ]; then
    echo "chromium not found: skipped"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cli" report "$sample" --kind 1 --rows 3 -o "$work/protocol1.html"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 90 "$browser" "${flags[@]}" --dump-dom "file://$work/protocol1.html" >"$work/dom.html" 2>/dev/null
for text in "ПРОТОКОЛ" "проверки регистратора параметров (РП)" "Идентификационная информация крана" \
            "Сведения о регистрируемых циклах работы крана:" "Лебедка №1"; do
    grep -qF "$text" "$work/dom.html" || { echo "missing in the rendered page: $text"; exit 1; }
done
# Three cycle rows were asked for: their numbers 1..3 stand in the first cells of the table.
rows=$(grep -o '<td width="2%" align="center">[0-9]*</td>' "$work/dom.html" | wc -l)
[ "$rows" -ge 3 ] || { echo "expected at least 3 numbered rows, found $rows"; exit 1; }
echo "rendered $(wc -c <"$work/dom.html") bytes of DOM"

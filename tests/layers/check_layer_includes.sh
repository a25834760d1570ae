#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it, or a plain layer includes Qt.
# Each layer lists the folders it may include besides its own, or single headers of a folder
# ("analysis/format.h"); "Qt" marks the Qt layers, "QtHeadless" a layer that may use Qt Core,
# Serial Port and Network but nothing of a window.
set -euo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root"

plain_core="model protocol analysis reports config simulator"
declare -A allowed=(
    [model]=""
    [protocol]="model"
    [analysis]="model"
    [reports]="analysis model"
    # The editors' rules read and write texts in the number and date conventions of
    # analysis/format, and the service pages are assembled from the window's Results; nothing
    # else of the analysis.
    [config]="analysis/format.h analysis/results.h model"
    [simulator]="protocol model"
    [device]="config protocol model"
    [tools/sample]="model"
    [tools/psi-emu]="protocol model Qt"
    [cli]="$plain_core tools/sample simulator/qt protocol/qt reports/qt QtHeadless"
    [protocol/qt]="protocol model Qt"
    [reports/qt]="reports analysis model Qt"
    [simulator/qt]="simulator protocol/qt protocol model QtHeadless"
    [qtui]="protocol/qt model Qt"
    [config/widgets]="config qtui analysis model Qt"
    [tools/sentiv]="qtui protocol/qt model Qt"
    [workstation]="$plain_core config/widgets qtui protocol/qt simulator/qt reports/qt tools/sample Qt"
    [wifitool]="$plain_core device config/widgets qtui protocol/qt simulator/qt Qt"
)

# A header of the window-free Qt modules: "QtCore/QFile", or a bare "QFile" that the installed
# Qt keeps in one of them (any bare name when Qt's headers are not installed).
headless_modules="QtCore QtSerialPort QtNetwork"
qt_headers=""
for folder in /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6; do
    if [ -d "$folder/QtCore" ]; then qt_headers=$folder; break; fi
done
headless_qt_header() {
    local name=$1
    if [[ "$name" == */* ]]; then
        [[ " $headless_modules " == *" ${name%%/*} "* ]]
        return
    fi
    [ -n "$qt_headers" ] || return 0
    for module in $headless_modules; do
        [ -e "$qt_headers/$module/$name" ] && return 0
    done
    return 1
}

# The layer a path belongs to: the longest layer folder that is a prefix of it.
layer_of() {
    local path=$1 best=""
    for layer in "${!allowed[@]}"; do
        if [[ "$path" == "$layer/"* && ${#layer} -gt ${#best} ]]; then best=$layer; fi
    done
    printf '%s' "$best"
}

problems=0
while IFS= read -r file; do
    own=$(layer_of "$file")
    [ -n "$own" ] || continue
    permitted=" $own ${allowed[$own]} "
    while IFS= read -r line; do
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|qt[a-z]*/|Qt[A-Za-z]*/) ]]; then
            [[ "$line" =~ \<([^\>]+)\> ]]
            header=${BASH_REMATCH[1]}
            if [[ "$permitted" == *" QtHeadless "* ]]; then
                if ! headless_qt_header "$header"; then
                    echo "$file: a layer without windows includes a window header: $line"
                    problems=$((problems + 1))
                fi
            elif [[ "$permitted" != *" Qt "* ]]; then
                echo "$file: a plain layer includes Qt: $line"
                problems=$((problems + 1))
            fi
        elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            [[ "$permitted" == *" ${BASH_REMATCH[1]} "* ]] && continue
            target=$(layer_of "${BASH_REMATCH[1]}")
            [ -n "$target" ] || continue
            if [[ "$permitted" != *" $target "* ]]; then
                echo "$file: layer $own includes ${BASH_REMATCH[1]} of layer $target"
                problems=$((problems + 1))
            fi
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp')

if [ "$problems" -gt 0 ]; then
    echo "$problems include(s) cross the layer rules"
    exit 1
fi
echo "layer includes: fine"

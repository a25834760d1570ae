#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it, or a plain layer includes Qt.
# Each layer lists the folders it may include besides its own; "Qt" marks the Qt layers and
# "QtCoreNetwork" the layers that may use Qt Core and Qt Network but nothing of the GUI.
set -euo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root"

plain_core="model protocol analysis reports config simulator"
declare -A allowed=(
    [model]=""
    [protocol]="model"
    [analysis]="model"
    [reports]="analysis model"
    [config]="analysis model"
    [simulator]="protocol model"
    [tools/sample]="model"
    [tools/psi-emu]="protocol model Qt"
    [cli]="$plain_core tools/sample simulator/qt protocol/qt QtCoreNetwork"
    [protocol/qt]="protocol model Qt"
    [simulator/qt]="simulator protocol/qt protocol model QtCoreNetwork"
    [qtui]="protocol/qt model Qt"
    [config/widgets]="config qtui analysis model Qt"
    [tools/sentiv]="qtui protocol/qt model Qt"
    [workstation]="$plain_core config/widgets qtui protocol/qt simulator/qt tools/sample Qt"
    [wifitool]="$plain_core config/widgets qtui protocol/qt simulator/qt Qt"
)

# Where the Qt module folders (QtCore, QtNetwork, QtWidgets, ...) live, to tell the module of a
# bare include such as <QTimer>; empty when Qt is not installed (then only module-qualified
# includes such as <QtCore/QTimer> pass the Core/Network rule).
qt_headers=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)

# Whether a Qt include (the text between < and >) belongs to Qt Core or Qt Network.
core_or_network() {
    local header=$1
    case "$header" in
    QtCore/* | QtNetwork/*) return 0 ;;
    Qt*/* | qt*/*) return 1 ;;
    esac
    [ -n "$qt_headers" ] || return 1
    [ -e "$qt_headers/QtCore/$header" ] || [ -e "$qt_headers/QtNetwork/$header" ]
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
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<((Q[A-Za-z]*|qt[a-z]*/|Qt[A-Za-z]*/)[^>]*)\> ]]; then
            header=${BASH_REMATCH[1]}
            if [[ "$permitted" == *" Qt "* ]]; then
                :
            elif [[ "$permitted" == *" QtCoreNetwork "* ]]; then
                if ! core_or_network "$header"; then
                    echo "$file: layer $own may use Qt Core and Network only: $line"
                    problems=$((problems + 1))
                fi
            else
                echo "$file: a plain layer includes Qt: $line"
                problems=$((problems + 1))
            fi
        elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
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

#!/usr/bin/env bash
# Checks a Debian package of KOVL as an installation would meet it: the files and the
# dependencies it declares (dpkg-deb -c, -I), its programs run from an unpacked copy
# (kovl-cli --version, kovl-cli sample, a PDF document), the desktop entries
# (desktop-file-validate), the MIME type, and lintian's errors.
set -euo pipefail
deb="${1:?usage: scripts/check-package.sh build/package/kovl_VERSION_amd64.deb}"
scratch="$(mktemp -d /tmp/kovl-package.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

contents="$(dpkg-deb -c "$deb")"
for path in usr/bin/KOVL usr/bin/KOVL_WIFI usr/bin/kovl-cli \
    usr/share/applications/kovl.desktop usr/share/applications/kovl-wifi.desktop \
    usr/share/icons/hicolor/scalable/apps/kovl.svg usr/share/icons/hicolor/scalable/apps/kovl-wifi.svg \
    usr/share/mime/packages/kovl.xml usr/share/man/man1/kovl-cli.1.gz \
    usr/share/doc/kovl/registrator.html usr/share/doc/kovl/kovl_wifi.html \
    usr/share/doc/kovl/copyright usr/share/doc/kovl/changelog.gz; do
    grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
# Nothing of the build tree or the tests comes along.
if grep -E ' \./(usr/bin/|usr/lib/)' <<<"$contents" | grep -vqE '/usr/bin/$|/usr/bin/(KOVL|KOVL_WIFI|kovl-cli)$'; then
    fail "unexpected programs or libraries: $(grep -E ' \./usr/(bin|lib)/.' <<<"$contents")"
fi

version="$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
dpkg-deb -I "$deb" >/dev/null
[ "$(basename "$deb")" = "kovl_${version}_amd64.deb" ] || fail "named $(basename "$deb")"
# The package names of Depends, without their versions.
names="$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ (].*//')"
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 \
    libqt6charts6 libqt6serialport6 libqt6multimedia6 fonts-dejavu-core; do
    grep -qxF "$dependency" <<<"$names" || fail "Depends lacks $dependency: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
cli="$scratch/root/usr/bin/kovl-cli"
[ "$("$cli" --version)" = "kovl-cli $version" ] || fail "kovl-cli --version says $("$cli" --version)"
"$cli" sample --seed 1 -o "$scratch/sample.bbu"
[ "$(stat -c %s "$scratch/sample.bbu")" = 393888 ] || fail "kovl-cli sample wrote a file of the wrong size"
"$cli" info "$scratch/sample.bbu" >/dev/null
env -u DISPLAY QT_QPA_PLATFORM= "$cli" report "$scratch/sample.bbu" --kind 2 --rows 5 --format pdf \
    -o "$scratch/protocol2.pdf"
head -c 5 "$scratch/protocol2.pdf" | grep -q '%PDF-' || fail "kovl-cli report --format pdf wrote no PDF"
for program in KOVL KOVL_WIFI kovl-cli; do
    if readelf -d "$scratch/root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
        fail "$program keeps a library search path of the build"
    fi
done

desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
if command -v update-mime-database >/dev/null; then
    update-mime-database "$scratch/root/usr/share/mime" >"$scratch/mime.log" 2>&1 ||
        fail "the MIME type does not build: $(cat "$scratch/mime.log")"
    grep -q '^application/x-kovl-bbu' "$scratch/root/usr/share/mime/types" || fail "no .bbu MIME type"
    grep -q '^application/x-kovl-bbe' "$scratch/root/usr/share/mime/types" || fail "no .bbe MIME type"
fi
# lintian is in the set-up's list; its errors fail the check, warnings are shown.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "check-package: $(basename "$deb") is fine ($(stat -c %s "$deb") bytes, $(grep -c . <<<"$contents") entries)"

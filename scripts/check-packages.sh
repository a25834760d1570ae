#!/usr/bin/env bash
# Fails when the build found a CMake package that the set-up's package list does not install.
# A fresh machine has only the listed packages and their hard dependencies (no recommendations),
# so "it configures here" proves nothing: every *_DIR of the CMake cache is mapped to the Debian
# package that owns it, and that package must be listed or be a hard dependency of one listed.
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${1:-build/CMakeCache.txt}"
[ -f "$cache" ] || { echo "check-packages: no $cache (configure first)"; exit 1; }
command -v dpkg >/dev/null || { echo "check-packages: not a Debian system, skipped"; exit 0; }

mapfile -t listed < <(scripts/setup-debian.sh --list)
# Depends and Pre-Depends only, followed through every level.
closure=$( (printf '%s\n' "${listed[@]}"
            apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
                --no-replaces --no-enhances -i "${listed[@]}" 2>/dev/null | grep -v '^ ') |
          sed -e 's/:amd64$//' -e 's/:all$//' | sort -u)

missing=()
while IFS= read -r dir; do
    # Package configuration folders only (include folders are shared by many packages).
    file=$(find "$dir" -maxdepth 1 -name '*.cmake' 2>/dev/null | sort | head -n1)
    [ -n "$file" ] || continue
    owner=$(dpkg -S "$file" 2>/dev/null | head -n1 | cut -d: -f1) || true
    [ -n "$owner" ] || continue # not from a package (our own build tree)
    if ! grep -qx "$owner" <<<"$closure"; then
        missing+=("$owner (for $dir)")
    fi
done < <(grep -E '^[A-Za-z0-9_]+_DIR:(PATH|INTERNAL|STRING)=/' "$cache" | sed 's/^[^=]*=//' | sort -u)

if [ ${#missing[@]} -gt 0 ]; then
    echo "check-packages: the build uses packages that scripts/setup-debian.sh does not install:"
    printf '  %s\n' "${missing[@]}"
    exit 1
fi
echo "check-packages: every CMake package comes from the set-up's list"

#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop sees:
# the desktop entry and the AppStream metainfo pass their validators, every
# icon size is a PNG of that size, the manual page is compressed and renders.
set -euo pipefail
build="$1"
version="$2"  # the project's, which the metainfo's newest release must name
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
share="$tmp/usr/share"

desktop-file-validate "$share/applications/tarvello.desktop"
grep -qx 'Exec=tarvello' "$share/applications/tarvello.desktop"
# The component id is the desktop file's name, as the menus know it; the
# validator's only remark is that it is not a reverse domain name.
report="$(appstreamcli validate --no-net "$share/metainfo/tarvello.metainfo.xml" 2>&1)" || true
echo "$report"
if echo "$report" | grep -E '^[EWI]: ' | grep -v 'cid-desktopapp-is-not-rdns' | grep -q .; then
    echo "FAIL: appstreamcli reports more than the id's form" >&2
    exit 1
fi
grep -q "<release version=\"$version\"" "$share/metainfo/tarvello.metainfo.xml" ||
    { echo "FAIL: the metainfo has no release $version" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/tarvello.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
        { echo "FAIL: $png: $(file -b "$png")" >&2; exit 1; }
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/tarvello.svg"

man1="$share/man/man1/tarvello-cli.1.gz"
gzip -t "$man1"
MANWIDTH=80 man -l "$man1" 2>&1 | grep -q -- '--lang' || { echo "FAIL: $man1 does not render" >&2; exit 1; }
test -f "$share/tarvello/translations/tarvello_en.qm"
test -x "$tmp/usr/bin/tarvello" && test -x "$tmp/usr/bin/tarvello-cli"
echo "installed files: ok"

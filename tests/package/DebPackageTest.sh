#!/usr/bin/env bash
# Makes the Debian package from this build (cpack, no second compile), unpacks
# it into a temporary root and runs the programs from there as an installed
# copy: a fresh HOME without XDG variables gets the history, and nothing is
# written inside the unpacked root.
set -euo pipefail
build="$1"
version="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/tarvello_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "no package in $tmp/out"
[[ "$(basename "$deb")" == "tarvello_${version}_$(dpkg --print-architecture).deb" ]] || fail "named $deb"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for p in libqt6widgets6 libcurl4 qt6-qpa-plugins fonts-wqy-microhei; do
    [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . | sort) >"$tmp/before"

export HOME="$tmp/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME TARVELLO_INI
mkdir -p "$HOME" "$tmp/work"
cd "$tmp/work"
cli="$root/usr/bin/tarvello-cli"
"$cli" --lang en sample EURUSD.hst --bars 3000 >out 2>err || fail "sample: $(cat err)"
grep -q '^EURUSD.hst: EURUSD, 3000 one-minute bars' out || fail "sample said: $(cat out)"
! grep -q 'catalogue is missing' err || fail "the package's English catalogue was not found"
[ "$("$cli" --lang en import EURUSD.hst)" = EURUSD ] || fail "import"
[ "$("$cli" --lang en pairs)" = EURUSD ] || fail "pairs"
history="$HOME/.local/share/tarvello/history/"
[ "$("$cli" history)" = "$history" ] || fail "history folder: $("$cli" history)"
[ -d "$history/EURUSD" ] || fail "no EURUSD in $history"

# The window, offscreen, for a few seconds; the network probe goes to a
# closed local port.
set +e
TARVELLO_PROBE_URL=http://127.0.0.1:9/ QT_QPA_PLATFORM=offscreen \
    timeout 4 "$root/usr/bin/tarvello" --lang en >"$tmp/window.log" 2>&1
rc=$?
set -e
[ "$rc" -eq 124 ] || { cat "$tmp/window.log"; fail "the window ended with $rc before it was stopped"; }

(cd "$root" && find . | sort) >"$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "something was written inside the unpacked root"
echo "package $(basename "$deb"): ok"

#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the desktop files there: the launcher
# entry with desktop-file-validate, the software-centre entry with appstreamcli (warnings
# count as failures), and an icon of every size under the entry's icon name.
# Usage: installed_files_test.sh CMAKE BUILD_DIR SCRATCH_DIR. Exit status 77 (skipped)
# without the validators.
set -euo pipefail
cmake=$1 build=$2 root=$3
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || {
    echo "$tool is not installed" >&2
    exit 77
  }
done
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "expected one launcher entry, found: ${entries[*]}"
entry=${entries[0]}
id=$(basename "$entry" .desktop)
# desktop-file-validate exits 0 on hints and some warnings, so anything it says fails.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Exec=aurelophon" "$entry" || fail "the entry does not start aurelophon"
[ -x "$root/usr/bin/aurelophon" ] || fail "no program in bin"

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo file named after the launcher entry $id"
appstreamcli validate-tree --strict --no-net "$root" || fail "appstreamcli validate-tree"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = "$id" ] || fail "the entry's icon $icon is not named after the entry $id"
for size in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  # The width and height of a PNG stand big-endian at bytes 16 to 23.
  read -r -a dims <<<"$(od -An -tu1 -j16 -N8 "$png")"
  width=$(((dims[0] << 24) | (dims[1] << 16) | (dims[2] << 8) | dims[3]))
  height=$(((dims[4] << 24) | (dims[5] << 16) | (dims[6] << 8) | dims[7]))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
    fail "the ${size}x${size} icon is ${width}x${height}"
done
svg=$share/icons/hicolor/scalable/apps/$icon.svg
grep -q '<svg ' "$svg" 2>/dev/null || fail "no scalable icon"

[ -f "$share/man/man1/aurelophon.1.gz" ] || fail "no manual page"
# The exit statuses include the ends for want of a display.
gzip -dc "$share/man/man1/aurelophon.1.gz" 2>/dev/null | sed -n '/^\.SH EXIT STATUS/,/^\.SH [^E]/p' |
  grep -q 'no display to open the window on' || fail "the manual's exit statuses leave out the display"

echo "installed files: $failures failed"
[ "$failures" -eq 0 ]

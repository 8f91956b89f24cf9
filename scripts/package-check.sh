#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder (default build/test), checks that
# its dependencies resolve from the archive, unpacks it into a clean folder and runs the installed
# snfit from there: --help and one analysis, whose results file must match the one the build
# folder's snfit writes. Also checks that the manual, the menu entry, its icon and the manual
# page are where the desktop and man look for them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/test}")
data=$(realpath tests/data/analysis/linear.dat)

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls "$build"/package/sncurve_*.deb)
dpkg-deb --field "$deb" Package Version Depends
apt-get install --simulate --no-install-recommends "$deb" >/dev/null

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/sncurve usr/bin/snfit usr/share/sncurve/help/index.html \
  usr/share/applications/sncurve.desktop usr/share/icons/hicolor/scalable/apps/sncurve.svg \
  usr/share/man/man1/snfit.1; do
  [ -e "$root/$f" ] || { echo "package: $f is missing"; exit 1; }
done
MANWIDTH=80 man -l "$root/usr/share/man/man1/snfit.1" 2>/dev/null | grep -q -- '--axis' || {
  echo "package: the manual page of snfit lists no options"
  exit 1
}

"$root/usr/bin/snfit" --help >/dev/null
(cd "$root" && usr/bin/snfit --axis semi --model linear --results installed.dat \
  --json installed.json "$data")
"$build/cli/snfit" --axis semi --model linear --results "$root/built.dat" "$data"
cmp "$root/installed.dat" "$root/built.dat"
grep -q '"completed": *true' "$root/installed.json"
echo "package: $(basename "$deb") installs and runs"

#!/usr/bin/env bash
# Builds the Debian package as the README ("Installing") tells users to: a Release build in
# build/release (or the folder given), then cpack in it. Checks that its dependencies resolve
# from the archive, that its control fields, copyright file and changelog are as Debian expects
# and its programs are stripped, unpacks it into a clean folder and runs the installed snfit
# from there: --help and one analysis, whose results file must match the one the reference snfit
# (second argument, e.g. the build step's) writes. Also checks that the manual, the menu entry,
# its icon and the manual page are where the desktop and man look for them.
#   bash scripts/package-check.sh [BUILD_FOLDER [REFERENCE_SNFIT]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
data=$(realpath tests/data/analysis/linear.dat)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_BUILD_TESTS=OFF
cmake --build "$build"
build=$(realpath "$build")
reference=$(realpath "${2:-$build/cli/snfit}")
rm -f "$build"/sncurve_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/sncurve_*.deb)
dpkg-deb --field "$deb" Package Version Maintainer Installed-Size Depends
echo "package: $(basename "$deb"): $(du -k "$deb" | cut -f1) kB," \
  "installs $(dpkg-deb --field "$deb" Installed-Size) kB"
apt-get install --simulate --no-install-recommends "$deb" >/dev/null

fail() {
  echo "package: $*"
  exit 1
}
[[ $(dpkg-deb --field "$deb" Maintainer) =~ ^sncurve\ project\ \<.+@.+\>$ ]] ||
  fail "the maintainer is not the project with an address"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/sncurve usr/bin/snfit usr/share/sncurve/help/index.html \
  usr/share/applications/sncurve.desktop usr/share/icons/hicolor/scalable/apps/sncurve.svg \
  usr/share/man/man1/snfit.1 usr/share/doc/sncurve/copyright usr/share/doc/sncurve/changelog.gz; do
  [ -e "$root/$f" ] || fail "$f is missing"
done
for f in usr/bin/sncurve usr/bin/snfit; do
  ! readelf -S "$root/$f" | grep -q -E '\.symtab|\.debug_' || fail "$f is not stripped"
done
# The changelog's newest entry is the package's version.
version=$(dpkg-deb --field "$deb" Version)
zcat "$root/usr/share/doc/sncurve/changelog.gz" | head -n 1 |
  grep -q -F "sncurve ($version) " || fail "the changelog's newest entry is not version $version"
MANWIDTH=80 man -l "$root/usr/share/man/man1/snfit.1" 2>/dev/null | grep -q -- '--axis' ||
  fail "the manual page of snfit lists no options"
# Every page the manual page's SEE ALSO names (as name(section)) is in the package.
sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$root/usr/share/man/man1/snfit.1" |
  sed -n -E 's/^\.BR ([a-z0-9_-]+) \(([0-9])\).*/\1.\2/p' | while read -r page; do
  [ -e "$root/usr/share/man/man${page##*.}/$page" ] || fail "SEE ALSO names $page, not installed"
done

"$root/usr/bin/snfit" --help >/dev/null
(cd "$root" && usr/bin/snfit --axis semi --model linear --results installed.dat \
  --json installed.json "$data")
"$reference" --axis semi --model linear --results "$root/reference.dat" "$data"
cmp "$root/installed.dat" "$root/reference.dat"
grep -q '"completed": *true' "$root/installed.json"
echo "package: $(basename "$deb") installs and runs"

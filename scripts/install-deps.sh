#!/usr/bin/env bash
# Installs from Debian's archive everything the build, the tests and the program need.
# Quick when everything is already there: apt is asked only for what is missing.
set -euo pipefail

packages=(
  cmake g++ ninja-build            # build
  libgtest-dev                     # unit tests
  libbenchmark-dev                 # benchmarks
  qt6-base-dev libxkbcommon-dev    # windows, the screen canvas and the bitmap writer
  qt6-translations-l10n            # the toolkit's own dialog texts in Japanese
  xvfb xauth                       # running the windows without a display
  fonts-liberation2                # metric twins of the Times New Roman and Arial faces
  fonts-ipafont-gothic fonts-ipafont-mincho  # Japanese text, half-width katakana included
  libuemf-dev                      # enhanced-metafile records
  libfontconfig-dev libfreetype-dev  # glyph widths for the metafile's text records
  libzip-dev                       # unpacking Excel workbooks for the import
  libxlsxwriter-dev pkg-config     # workbook fixtures written by the import tests
  libboost-math-dev                # statistics: normal, Student t and non-central t quantiles
  libeigen3-dev                    # statistics: the small matrices of the censored ML fit
  qt6-svg-dev                      # the diagram as SVG (QSvgGenerator)
  nlohmann-json3-dev               # snfit: the JSON summary
  poppler-utils librsvg2-bin       # tests: render and read the PDF and SVG exports
  clang-14 libclang-rt-14-dev      # the fuzz targets (libFuzzer), the scan's sanitizer build
  clang-format-14 clang-tidy-14    # the format and static-analysis checks of the test run
  dpkg-dev man-db                  # dpkg-shlibdeps; the package check reads the manual page
  ccache                           # reuses objects between the builds of the test run
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs a build into a throwaway prefix and checks the result as a desktop would see it:
#   scripts/install-check.sh BUILD_DIR
# the desktop entry and the AppStream metainfo validate, the icons are in the theme's sizes, and
# the installed binary starts headless from its prefix with the build and source trees out of
# its sight (it runs from another directory, on the assets under PREFIX/share/xiuxian).
set -euo pipefail
build="$(cd "${1:?usage: scripts/install-check.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/org.xiuxian.Xiuxian.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.xiuxian.Xiuxian.metainfo.xml" >/dev/null
for size in 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/xiuxian.png"
done
test -s "$prefix/share/icons/hicolor/scalable/apps/xiuxian.svg"
test -x "$prefix/bin/xiuxian-save"

cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/xiuxian" --headless --frames 60 --strict --data-dir "$work/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/xiuxian" --screenshot "$work/title.png" --frames 30 --data-dir "$work/data"
test -s "$work/title.png"
echo "install-check: $prefix passed"

#!/usr/bin/env bash
# Renders the game's icon (assets/art/图标/游戏.svg, which the window shows too) to the PNG sizes
# the desktop's icon theme takes. Run it after changing the picture; the PNGs are committed so
# that building needs no SVG renderer. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
for size in 64 128 256; do
  mkdir -p "$root/packaging/icons/$size"
  rsvg-convert -w "$size" -h "$size" "$root/assets/art/图标/游戏.svg" -o "$root/packaging/icons/$size/xiuxian.png"
done

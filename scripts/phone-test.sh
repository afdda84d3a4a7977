#!/usr/bin/env bash
# Plays the browser build (build/web/, made by scripts/web.sh) on an emulated phone with touch
# in Debian's Chromium, headless, driven by playwright-core from npm; pages are served from
# 127.0.0.1 only. Keeps a picture of the phone's view in build/web-test/phone.png.
#   scripts/phone-test.sh            exit 77 (skipped) when build/web/ does not exist
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
site="$root/build/web"
if [ ! -f "$site/index.html" ]; then
  echo "phone test skipped: no browser build in build/web (scripts/web.sh makes it)"
  exit 77
fi
source scripts/deps.sh
XIUXIAN_PACKAGES=(chromium)
command -v node >/dev/null || XIUXIAN_PACKAGES+=(nodejs)
command -v npm >/dev/null || XIUXIAN_PACKAGES+=(npm)
xiuxian_install_deps
work="$root/build/web-test"
mkdir -p "$work"
cp web/test/package.json web/test/phone-test.mjs "$work/"
if [ ! -d "$work/node_modules/playwright-core" ] || [ web/test/package.json -nt "$work/node_modules/playwright-core" ]; then
  # The package alone: it drives the machine's Chromium and downloads no browser of its own.
  (cd "$work" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
exec node "$work/phone-test.mjs" "$site" "$work/phone.png"

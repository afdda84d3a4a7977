#!/usr/bin/env bash
# Builds the release preset and its Debian package, then installs the package into a throwaway
# root (dpkg -x) and starts the packaged binary headless there:
#   scripts/package.sh            -> build/release/xiuxian_<version>_<arch>.deb
# `apt install ./build/release/xiuxian_*.deb` installs it for real; the game is then in the
# desktop's Games menu and starts as `xiuxian`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
XIUXIAN_PACKAGES+=(dpkg-dev file)  # dpkg-shlibdeps finds the runtime packages from the libraries
xiuxian_install_deps
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls -t build/release/xiuxian_*.deb | head -1)"
echo "package: $deb"
dpkg-deb --field "$deb" Depends

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
cd "$root"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/xiuxian" --headless --frames 60 --strict --data-dir "$root/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/xiuxian" --screenshot "$root/title.png" --frames 30 --data-dir "$root/data"
test -s "$root/title.png"
echo "package: the packaged binary starts"

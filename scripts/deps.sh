#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Sourced by run.sh and test.sh. As root it installs with apt-get; otherwise it prints the line
# to run and stops.
set -euo pipefail

XIUXIAN_PACKAGES=(
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev
  libpugixml-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev cmake ninja-build g++
  clang lld libclang-rt-14-dev fonts-noto-cjk
  # The installed tree's desktop entry and metainfo are validated by the tests.
  desktop-file-utils appstream
  # The runtime's own formatter, built from tests/formatter, checks what our save writer produces.
  mono-mcs mono-runtime libmono-corlib4.5-cil libmono-system4.0-cil libmono-system-core4.0-cil
  libmono-system-numerics4.0-cil
)

xiuxian_missing_packages() {
  local missing=() package
  for package in "${XIUXIAN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

xiuxian_install_deps() {
  local missing
  missing=$(xiuxian_missing_packages)
  [ -z "$missing" ] && return 0
  local line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  $line" >&2
    exit 1
  fi
  echo "Installing: $missing"
  bash -c "$line"
}

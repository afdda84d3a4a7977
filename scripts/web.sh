#!/usr/bin/env bash
# Builds the browser version of the game as a static site in build/web/:
#   scripts/web.sh
# Installs what is missing (Emscripten, fonttools, dpkg-dev, Node), builds SDL2, SDL2_ttf,
# freetype, SDL2_image, SDL2_mixer, pugixml and fmt for WebAssembly from Debian's own source
# packages into a cached prefix (build/web-deps/, rebuilt only when this script's library list
# changes), subsets the CJK fonts to the characters the game can show, and builds the game with
# the `web` preset. Serve it with
#   python3 -m http.server --bind 127.0.0.1 -d build/web
# The machine's apt configuration is never touched: the source packages are fetched through a
# private list of sources under build/web-deps/apt.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source scripts/deps.sh
XIUXIAN_PACKAGES=(emscripten fonttools dpkg-dev fonts-noto-cjk cmake ninja-build python3)
command -v node >/dev/null || XIUXIAN_PACKAGES+=(nodejs)
xiuxian_install_deps
# Debian's emcc finds its JavaScript helpers (acorn, …) through Node's global module folder.
export NODE_PATH=/usr/share/nodejs
# Debian's Emscripten ships a frozen cache of its system libraries: use it as it is, and compile
# without a launcher in between.
unset EM_CACHE CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
jobs="$(nproc)"

deps="$root/build/web-deps"
prefix="$deps/prefix"
# The stamp names what the prefix was built from; a different list rebuilds it.
libraries="libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype pugixml fmtlib"
stamp="$prefix/.built-from"
stamp_text="$libraries / web.sh libraries v1"

fetch_sources() {
  local apt="$deps/apt"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
  # The same archive the machine installs from, main suite only (the security suite's newer
  # versions are not always on the mirror as sources).
  local uri
  uri="$(grep -h -m1 -oE '^URIs: *[^ ]+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | sed 's/^URIs: *//')"
  [ -n "$uri" ] || uri="$(grep -h -m1 -oE '^deb +[^ ]+' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{print $2}')"
  [ -n "$uri" ] || uri="http://deb.debian.org/debian"
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src $uri $suite main" > "$apt/parts/sources.list"
  local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts"
                 -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
  apt-get "${options[@]}" -q update >/dev/null
  rm -rf "$deps/src" "$deps/build" && mkdir -p "$deps/src" "$deps/build"
  (cd "$deps/src" && apt-get "${options[@]}" -q source $libraries >/dev/null)
}

# cmake_library NAME SOURCE_DIR [CMAKE_ARGS…]: configure, build and install one library.
cmake_library() {
  local name="$1" source="$2"
  shift 2
  echo "web: building $name"
  # A library's configure step is slow (SDL2's takes minutes): an earlier one is reused.
  [ -f "$deps/build/$name/CMakeCache.txt" ] ||
  emcmake cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; return 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; return 1; }
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1
}

build_libraries() {
  rm -rf "$prefix"
  mkdir -p "$prefix" "$deps/build"
  [ -f "$deps/src/.fetched" ] || { fetch_sources && touch "$deps/src/.fetched"; }
  local src="$deps/src"
  cmake_library SDL2 "$(echo "$src"/libsdl2-2.*)" -DSDL_TEST=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON
  cmake_library freetype "$(echo "$src"/freetype-2.*)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_library SDL2_ttf "$(echo "$src"/libsdl2-ttf-2.*)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  cmake_library SDL2_image "$(echo "$src"/libsdl2-image-2.*)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
  cmake_library SDL2_mixer "$(echo "$src"/libsdl2-mixer-2.*)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF
  cmake_library pugixml "$(echo "$src"/pugixml-1.*)" -DPUGIXML_BUILD_TESTS=OFF
  cmake_library fmt "$(echo "$src"/fmtlib-9.*)" -DFMT_TEST=OFF -DFMT_DOC=OFF
  echo "$stamp_text" > "$stamp"
}

if [ "$(cat "$stamp" 2>/dev/null)" != "$stamp_text" ]; then
  build_libraries
else
  echo "web: libraries from $prefix"
fi

# The fonts: Noto Sans CJK SC, Regular and Bold, cut down to the characters the game can show
# (every character of its assets and of its sources' texts, and printable ASCII for typed gift
# codes).
fonts="$deps/fonts"
mkdir -p "$fonts"
python3 - "$root" "$fonts/characters.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7f)} | {"\u3000", "…", "—", "·", "“", "”", "‘", "’"}
for folder in ("assets", "framework", "data", "rules", "screens", "ads", "engine", "app", "web"):
    for path in (root / folder).rglob("*"):
        if path.suffix in {".ui", ".xml", ".ini", ".txt", ".cpp", ".h", ".md"} and path.is_file():
            chars |= {c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x80}
pathlib.Path(sys.argv[2]).write_text("".join(sorted(chars)), encoding="utf-8")
PY
subset_font() {
  local source="$1" out="$2"
  if [ ! -s "$out" ] || [ "$fonts/characters.txt" -nt "$out" ]; then
    pyftsubset "$source" --font-number=2 --text-file="$fonts/characters.txt" --output-file="$out" \
      --layout-features='*' --no-hinting --desubroutinize
  fi
}
noto=/usr/share/fonts/opentype/noto
subset_font "$noto/NotoSansCJK-Regular.ttc" "$fonts/Regular.otf"
subset_font "$noto/NotoSansCJK-Bold.ttc" "$fonts/Bold.otf"

# The game.
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# The site: the page, the game's files, a web-app manifest with our icon and a service worker
# that keeps a copy of all of it, so that after one visit the game plays offline.
site="$root/build/web"
rm -rf "$site" && mkdir -p "$site"
built="$root/build/web-cmake/site"
cp "$built/xiuxian.html" "$site/index.html"
cp "$built/xiuxian.js" "$built/xiuxian.wasm" "$built/xiuxian.data" "$site/"
cp "$root/packaging/icons/256/xiuxian.png" "$site/icon-256.png"
cp "$root/assets/art/图标/游戏.svg" "$site/icon.svg"
cp "$root/web/manifest.webmanifest" "$site/"
# The cache's name changes with the files, so a new build replaces the old copy.
version="$(cat "$site"/index.html "$site"/xiuxian.* | sha256sum | cut -c1-16)"
sed "s/@VERSION@/$version/" "$root/web/sw.js" > "$site/sw.js"
echo "web: built $site ($(du -sh "$site" | cut -f1); gzipped $(tar -C "$site" -czf - . | wc -c) bytes)"

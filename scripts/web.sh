#!/usr/bin/env bash
# The browser build: installs Emscripten and what the browser test needs, builds SDL2 and its
# companions, freetype and Box2D for the web from Debian's source packages (once, into
# build/web-cache), builds the game with emcc and writes build/web/, a folder any static web
# server can serve: the page, its service worker for offline play, the manifest and icons that
# make it installable. The pictures, sounds and icons come from the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=$root/build/web-cache
jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
packages=(emscripten node-acorn chromium dpkg-dev python3 npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node that came from elsewhere already brings npm.
if command -v npm >/dev/null; then
  for i in "${!missing[@]}"; do [ "${missing[$i]}" = npm ] && unset 'missing[i]'; done
fi
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs its JavaScript tools with whatever node is first on the path; Debian's
# own node modules (acorn) live here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The libraries, from Debian's source packages.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d)
prefix=$cache/prefix
stamp=$prefix/built
# Rebuilt when the recipe changes: the SDL project file or the list and options above.
recipe=$( (cat cmake/web_sdl/CMakeLists.txt; echo "${sources[*]} freetype-no-deps box2d-lib-only") | sha1sum | cut -c1-12)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$recipe" ]; then
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/grumbcar-web-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  rm -rf "$cache/src" "$cache/b-"* "$prefix"
  mkdir -p "$cache/src" "$prefix"
  (cd "$cache/src" && apt-get source -qq "${sources[@]}" 2>&1 | grep -v "unsandboxed" || true)
  src_of() { find "$cache/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  for p in "${sources[@]}"; do [ -n "$(src_of "$p")" ] || { echo "web: no source for $p" >&2; exit 1; }; done

  emcmake cmake -S "$(src_of freetype)" -B "$cache/b-freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$cache/b-freetype" -j "$jobs" >/dev/null
  cmake --install "$cache/b-freetype" >/dev/null
  emcmake cmake -S "$(src_of box2d)" -B "$cache/b-box2d" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF >/dev/null
  cmake --build "$cache/b-box2d" -j "$jobs" >/dev/null
  cmake --install "$cache/b-box2d" >/dev/null
  emcmake cmake -S cmake/web_sdl -B "$cache/b-sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_SOURCE="$(src_of libsdl2)" \
    -DSDL2_IMAGE_SOURCE="$(src_of libsdl2-image)" -DSDL2_TTF_SOURCE="$(src_of libsdl2-ttf)" \
    -DSDL2_MIXER_SOURCE="$(src_of libsdl2-mixer)" -DFREETYPE_PREFIX="$prefix" >/dev/null
  cmake --build "$cache/b-sdl" -j "$jobs" >/dev/null
  cmake --install "$cache/b-sdl" >/dev/null
  echo "$recipe" >"$stamp"
fi

# The generated pictures, sounds, fonts and levels, and the app icons: the native build's, made
# here if missing.
res=${GRUMBCAR_WEB_RESOURCES:-$root/build/test/res}
icons=$(dirname "$res")/icon
if [ ! -d "$res/Levels" ] || [ ! -d "$res/assets" ] || [ ! -f "$icons/icon-maskable-512.png" ]; then
  scripts/install-deps.sh
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBCAR_SANITIZE=ON >/dev/null
  cmake --build build/test --target assets
  res=$root/build/test/res
  icons=$root/build/test/icon
fi

# The game itself; -O2 links faster than -O3 and plays the same.
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DGRUMBCAR_WEB_PREFIX="$prefix" -DGRUMBCAR_WEB_RESOURCES="$res" >/dev/null
cmake --build build/web-build -j "$jobs"

# The page, its manifest, icons and service worker beside the module. The module and resources
# also ship gzipped, which the page unpacks itself; the plain files serve a browser that cannot.
out=build/web
rm -rf "$out"
mkdir -p "$out"
cp build/web-build/index.js build/web-build/index.wasm build/web-build/index.data \
  dist/web/index.html dist/web/manifest.webmanifest "$out/"
for icon in icon-192 icon-512 icon-maskable-512 favicon; do cp "$icons/$icon.png" "$out/"; done
gzip -9 -n -k "$out/index.js" "$out/index.wasm" "$out/index.data"
# The worker is named after what it caches, so a new build's worker replaces the old cache.
build_id=$(cd "$out" && cat index.html index.js index.wasm index.data manifest.webmanifest ./*.png | sha1sum | cut -c1-16)
sed "s/@BUILD@/$build_id/" dist/web/sw.js >"$out/sw.js"
echo "web: $out/ is ready ($(du -sh "$out" | cut -f1); build $build_id)"

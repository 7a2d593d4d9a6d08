#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's qt6-base source with
# MinGW-w64, once: the result is cached under the user's cache folder, keyed
# by the source's version and the options below. Prints the Qt prefix.
# Usage: scripts/windows/build-qt.sh <cache folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="$1"

# Only what the calculator and its window tests need. The tablet feature is
# off because Debian's source drops its third-party headers; Direct2D stays
# at its default, since without it the windows plugin no longer links.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DFEATURE_static_runtime=ON
  -DFEATURE_optimize_size=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_tabletevent=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
)

mkdir -p "$cache/src"
src=$(find "$cache/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
if [[ -z $src ]]; then
  (cd "$cache/src" && apt-get source -qq qt6-base >/dev/null)
  src=$(find "$cache/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
fi
version=${src##*/qt6-base-}
key="qt-$version-$(printf '%s\n' "${options[@]}" | sha256sum | cut -c1-12)"
prefix="$cache/$key"

if [[ ! -e $prefix/.complete ]]; then
  build="$cache/build-$key"
  log="$cache/$key.log"
  echo "Building Qt $version for Windows into $prefix (once; log: $log)" >&2
  rm -rf "$build" "$prefix"
  start=$SECONDS
  {
    cmake -S "$src" -B "$build" -G Ninja "${options[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    nice cmake --build "$build" -j"$(nproc)"
    cmake --install "$build"
  } >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
  rm -rf "$build"
  touch "$prefix/.complete"
  echo "Qt built in $(( (SECONDS - start) / 60 )) min" >&2
fi
echo "$prefix"

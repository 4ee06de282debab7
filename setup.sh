#!/usr/bin/env bash
# Sets up a Debian 12 machine for this program, builds it, and either starts
# it ("run") or runs every test ("test"). For 64-bit Windows, with mingw-w64
# and Wine: "windows-test" builds the logic below the windows and runs its
# tests under Wine; "windows" builds Qt from Debian's source once (kept in
# ~/.cache/dlt-qt), then the whole program, runs every test under Wine and
# makes the setup program and the portable .zip in build-windows-gui/package.
# Safe to run again: it installs only what is missing and rebuilds only what
# changed.
set -euo pipefail

cd "$(dirname "$0")"
mode=${1:-run}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Installs the named Debian packages that are not installed yet.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

if [ "$mode" = windows-test ] || [ "$mode" = windows ]; then
  install_missing cmake make xz-utils \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine \
    libgcrypt-mingw-w64-dev googletest nlohmann-json3-dev
  options=(-DDLT_BUILD_GUI=OFF -DDLT_BUILD_BENCH=OFF)
  build=build-windows
  if [ "$mode" = windows ]; then
    # Qt's host tools and translations, Ninja for Qt's own build, NSIS.
    install_missing qt6-base-dev qt6-base-dev-tools qt6-translations-l10n ninja-build nsis \
      fonts-noto-cjk fonts-arphic-ukai fonts-dejavu-core
    qt=$(tools/windows/build-qt.sh | tail -n1)
    options=(-DDLT_WINDOWS_QT="$qt")
    build=build-windows-gui
  fi
  deps=$PWD/$build/deps
  toolchain=$PWD/cmake/mingw-w64.cmake
  mkdir -p "$deps/include" "$deps/share/cmake" "$deps/src"
  # cpp-httplib as its single header, from Debian's source package (the
  # binary package's library is built for Linux only).
  if [ ! -f "$deps/include/httplib.h" ]; then
    if ! apt-get source --print-uris cpp-httplib 2>/dev/null | grep -q orig.tar; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
      $sudo apt-get update -qq
    fi
    (cd "$deps/src" && apt-get source --download-only -qq cpp-httplib)
    tar -xf "$deps"/src/cpp-httplib_*.orig.tar.* -C "$deps/include" --strip-components=1 \
      --wildcards '*/httplib.h'
    rm -rf "$deps/src"
  fi
  # nlohmann-json's headers and CMake package, apart from /usr/include,
  # which the cross build must not see.
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
  # GoogleTest, built from the sources Debian ships.
  if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
    cmake --build "$build/googletest" -j"$(nproc)"
    cmake --install "$build/googletest" >/dev/null
  fi
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDLT_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DDLT_WERROR=ON "${options[@]}" >/dev/null
  cmake --build "$build" -j"$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
  [ "$mode" = windows ] && cmake --build "$build" --target windows_package
  exit
fi

# Everything a clean Debian 12 (minbase) lacks for the build, the tests and
# the program; file is what cpack reads the program's libraries with to
# build the .deb.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n
  libgcrypt20-dev libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev ca-certificates
  libgtest-dev libbenchmark-dev
  fonts-noto-cjk fonts-arphic-ukai fonts-dejavu-core
  desktop-file-utils appstream
  file
)

install_missing "${packages[@]}"

build=build
# The tests build as CI does: every warning is an error. A run after the
# tests keeps that setting rather than building everything again.
options=(-DCMAKE_BUILD_TYPE=Release)
[ "$mode" = test ] && options+=(-DDLT_WERROR=ON)
cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

case "$mode" in
  run)
    # The program serves the bundled maker's site on 127.0.0.1 itself.
    "$build/app/qvemtrod"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 [run|test|windows-test|windows]" >&2
    exit 2
    ;;
esac

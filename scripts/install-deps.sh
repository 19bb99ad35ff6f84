#!/usr/bin/env bash
# Installs the Debian packages Slimewell needs to build, test and run.
# This is the one list of system packages: add new ones here, nowhere else.
# Installs only what is missing; does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  g++
  make
  cmake
  ninja-build
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libsdl2-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  libsdl2-image-dev
  nlohmann-json3-dev
  libsqlite3-dev
  libpng-dev
  librsvg2-bin
  zlib1g-dev
  libglm-dev
  fontconfig
  libfontconfig-dev
  fonts-dejavu-core
  xvfb
  gnuplot-nox
  clang
  libclang-rt-14-dev
  python3
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

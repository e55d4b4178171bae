#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Does nothing (quickly) when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build ccache pkg-config make
  xvfb xauth mesa-utils libgl1-mesa-dri fonts-dejavu-core
  libstb-dev libepoxy-dev libsdl2-dev libopenal-dev libbullet-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev sox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

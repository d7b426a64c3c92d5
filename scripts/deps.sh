#!/usr/bin/env bash
# Installs every Debian package that building, running and testing AURELOPHON needs.
# Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core
  libfluidsynth-dev libsdl2-dev libpulse-dev libasound2-dev libsndfile1-dev libpng-dev
  nlohmann-json3-dev libcli11-dev
  timgm6mb-soundfont fluid-soundfont-gm
  pulseaudio pulseaudio-utils
  xvfb xdotool imagemagick openbox x11-utils libx11-dev libxext-dev libxdamage-dev
  at-spi2-core dbus-daemon python3-pyatspi
  desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

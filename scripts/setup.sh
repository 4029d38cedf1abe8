#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test Tessaron.
# Idempotent: prints nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-svg-dev libgl-dev
  libzxing-dev libqrcodegencpp-dev libjpeg-dev
  libgif-dev
  xvfb xauth xdotool fonts-wqy-zenhei poppler-utils desktop-file-utils
  clang libclang-rt-14-dev  # the fuzz build: libFuzzer and the sanitizer runtimes
  zbar-tools qrencode zxing-cpp-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

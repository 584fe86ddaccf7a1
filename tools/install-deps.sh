#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test.
# Quick when everything is there already.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qtbase5-dev qtmultimedia5-dev qttools5-dev qttools5-dev-tools
    # The tests alone: tst_busyrun puts input into the window system's queue
    # through QtGui's window-system interface, which Qt has as a private header.
    qtbase5-private-dev
    libqt5multimedia5-plugins libqt5svg5-dev
    clang libclang-rt-dev
    python3
    xvfb xauth x11-apps
    fonts-noto-cjk fonts-dejavu-core
    qttranslations5-l10n
    ffmpeg
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    dosfstools fusefat
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

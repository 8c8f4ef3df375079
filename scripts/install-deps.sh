#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when
# they are all present. adwaita-icon-theme gives the tool-bar pictures where the desktop has no
# icon theme; xdg-utils opens the help file in the desktop's browser and hands e-mail to the
# desktop's mail program; qt6-translations-l10n gives Qt's own buttons and dialogs in Dutch.
set -euo pipefail

packages=(
    cmake g++ clang ninja-build ccache
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-serialport-dev qt6-svg-dev
    libqt6sql6-sqlite libsqlite3-dev libqt6sql6-psql libqt6sql6-odbc libqt6opengl6-dev libgl1-mesa-dev
    xvfb xauth socat postgresql unixodbc-dev libsqliteodbc poppler-utils fonts-dejavu-core fonts-liberation2
    adwaita-icon-theme xdg-utils qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

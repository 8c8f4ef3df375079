#!/usr/bin/env bash
# Starts Ovelt in its own data folder (default ./data, or $OVELT_DATA). The program keeps its
# files in the current directory, so it runs there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${OVELT_DATA:-$root/data}"
mkdir -p "$data"
# The library pages the build drew: a missing page is copied, one already there is kept.
library="$root/build/dev/InstallSchema/Lib"
if [[ -d "$library" ]]; then
    mkdir -p "$data/InstallSchema/Lib"
    for page in "$library"/*.mdp; do
        [[ -e "$data/InstallSchema/Lib/${page##*/}" ]] || cp "$page" "$data/InstallSchema/Lib/"
    done
fi
cd "$data"
platform_args=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: starting on the offscreen platform."
    export QT_QPA_PLATFORM=offscreen
fi
exec "$root/build/dev/Ovelt" "${platform_args[@]}" "$@"

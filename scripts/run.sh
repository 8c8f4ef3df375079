#!/usr/bin/env bash
# Starts Ovelt in its own data folder (default ./data, or $OVELT_DATA). The program keeps its
# files in the current directory, so it runs there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${OVELT_DATA:-$root/data}"
mkdir -p "$data"
cd "$data"
platform_args=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: starting on the offscreen platform."
    export QT_QPA_PLATFORM=offscreen
fi
exec "$root/build/dev/Ovelt" "${platform_args[@]}" "$@"

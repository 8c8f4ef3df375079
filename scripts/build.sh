#!/usr/bin/env bash
# Configures and builds the dev preset.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache finds its results again from another clone of the repository: paths relative to it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset dev >/dev/null
cmake --build --preset dev

#!/usr/bin/env bash
# Installs what is missing, builds the checked build and the optimised one (so the benchmarks
# cannot stop building unseen), and runs every test with a throwaway PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build --preset release
scripts/with-postgres.sh ctest --preset dev "$@"

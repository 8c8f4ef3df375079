#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with a throwaway PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/with-postgres.sh ctest --preset dev "$@"

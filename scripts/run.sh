#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts AURELOPHON.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(bash scripts/build.sh | tail -n 1)
exec "$dir/app/aurelophon" "$@"

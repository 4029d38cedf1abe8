#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessaron.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${TESSARON_BUILD_DIR:-$root/build}/bin/tessaron" "$@"

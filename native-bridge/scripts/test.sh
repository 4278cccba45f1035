#!/usr/bin/env bash
# Builds everything, then runs every C++ and Java test through ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVARA_BUILD_DIR:-$here/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
"$here/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

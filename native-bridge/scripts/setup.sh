#!/usr/bin/env bash
# Installs what the build needs, builds, then renders the first frame of a
# .riv file to a PNG through the Java host on a headless GL context.
# Usage: setup.sh [file.riv] [out.png]; without a file, the first .riv of the
# shared corpus is used when it is there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVARA_BUILD_DIR:-$here/build}"

bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"

riv="${1:-}"
if [ -z "$riv" ]; then
  riv="$(find "$here/../../shared/corpus/riv/artwork" -name '*.riv' 2>/dev/null | sort | head -n 1 || true)"
fi
out="${2:-$build/sample.png}"
if [ -z "$riv" ]; then
  echo "No .riv file given and no shared corpus found: only checking the render context."
fi

EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1 java \
  -Dkelvara.native.lib="$build/bridge/libkelvara_native.so" \
  -Dkelvara.headless.lib="$build/java/libkelvara_headless_gl.so" \
  -cp "$build/java/kelvara-host.jar" \
  com.quorlin.kelvara.tools.RenderSample ${riv:+"$riv"} ${riv:+"$out"}

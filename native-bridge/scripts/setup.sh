#!/usr/bin/env bash
# Installs what the build needs, builds the library and the Java host, then
# renders the first frame of a .riv file to a PNG through the Java host on a
# headless GL context.
# Usage: setup.sh [file.riv] [out.png]; without a file it renders the
# project's own sample, native-bridge/samples/sample.riv (written by the
# project's test writer; the runtime tests keep it equal to its recipe).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVARA_BUILD_DIR:-$here/build}"

bash "$here/scripts/install-deps.sh"
# Only what the render needs: the library and the Java host (the tests,
# benchmarks and the Windows library are built by scripts/test.sh).
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target kelvara_native kelvara_java_host kelvara_headless_gl

riv="${1:-$here/samples/sample.riv}"
out="${2:-$build/sample.png}"

EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1 java \
  -Dkelvara.native.lib="$build/bridge/libkelvara_native.so" \
  -Dkelvara.headless.lib="$build/java/libkelvara_headless_gl.so" \
  -cp "$build/java/kelvara-host.jar" \
  com.quorlin.kelvara.tools.RenderSample ${riv:+"$riv"} ${riv:+"$out"}

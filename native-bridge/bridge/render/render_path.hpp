#pragma once

// Which render path this build has: the CoreGraphics bitmap on macOS (and in
// the tests that build it over stand-ins), OpenGL everywhere else.
#if defined(__APPLE__) && !defined(KELVARA_CG_RENDER_PATH)
#define KELVARA_CG_RENDER_PATH 1
#endif

/*
 * Maps the text of two settings to renderer options; unknown or null text falls back to the
 * default instead of failing.
 */
#include "render/gl/frame_renderer_choice.hpp"

#ifndef KELVARA_CG_RENDER_PATH

#include <cstring>

namespace kelvara::bridge {

rive::gpu::RenderContextGLImpl::FrameRenderer frameRendererFromSetting(const char* value) {
    using FrameRenderer = rive::gpu::RenderContextGLImpl::FrameRenderer;
    // The match is exact and case-sensitive, so "GL" gives automatic.
    if (value != nullptr && std::strcmp(value, "gl") == 0)
        return FrameRenderer::gl;
    if (value != nullptr && std::strcmp(value, "cpu") == 0)
        return FrameRenderer::cpu;
    return FrameRenderer::automatic;
}

bool cpuThreadsFromSetting(const char* value) {
    if (value == nullptr)
        return false;
    // Other spellings such as "yes" or "TRUE" leave the threads off.
    for (const char* on : {"1", "on", "true"}) {
        if (std::strcmp(value, on) == 0)
            return true;
    }
    return false;
}

} // namespace kelvara::bridge

#endif

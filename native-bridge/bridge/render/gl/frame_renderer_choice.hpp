#pragma once

#include "render/render_path.hpp"

#ifndef KELVARA_CG_RENDER_PATH

#include "rive/gpu/render_context_gl_impl.hpp"

namespace kelvara::bridge {

// Environment variable that forces the renderer of new contexts: "gl" or "cpu".
constexpr const char* kRendererVariable = "KELVARA_RENDERER";

// The renderer a value of that variable asks for; automatic for null or
// anything else.
rive::gpu::RenderContextGLImpl::FrameRenderer frameRendererFromSetting(const char* value);

} // namespace kelvara::bridge

#endif

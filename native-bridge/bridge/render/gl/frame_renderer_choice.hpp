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

// Environment variable that lets the CPU renderer of new contexts draw large
// frames in bands on threads of its own: "1" (or "on", "true"). Off by
// default: the library then starts no thread.
constexpr const char* kCpuThreadsVariable = "KELVARA_CPU_THREADS";

// Whether a value of that variable turns the band threads on.
bool cpuThreadsFromSetting(const char* value);

} // namespace kelvara::bridge

#endif

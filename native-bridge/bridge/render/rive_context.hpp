#pragma once

#include "render/render_path.hpp"

#ifdef KELVARA_CG_RENDER_PATH
#include "render/cg/macos_render_context.hpp"
#else

#include "common/result.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"

#include <cstdint>
#include <memory>

namespace kelvara::bridge {

// One render context: the runtime's render context over the host's current GL
// context (also the factory rendering files are imported with) and the
// offscreen colour target frames are drawn into.
struct RiveContext {
    std::unique_ptr<rive::gpu::RenderContext> renderContext;
    rive::rcp<rive::gpu::TextureRenderTargetGL> renderTarget;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::uint64_t frameNumber = 0;
};

// The factory files rendered with the context are imported with.
inline rive::Factory* contextFactory(RiveContext* context) {
    return context->renderContext.get();
}

// Loads the GL entry points and makes a context over the current GL context
// (owned by the caller, freed with destroyContext); a runtime failure when
// that fails.
Result<RiveContext*> createContext();

// Frees the context and its texture; null is ignored. The GL context of
// creation must be current.
void destroyContext(RiveContext* context);

} // namespace kelvara::bridge

#endif

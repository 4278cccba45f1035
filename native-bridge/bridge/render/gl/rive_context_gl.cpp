/*
 * Makes and frees the OpenGL render context; the body drops out when the CoreGraphics path is
 * built instead. Creation loads the GL entry points before it makes the render context, and
 * destruction ends the GL objects before the struct itself.
 */
#include "render/rive_context.hpp"

#ifndef KELVARA_CG_RENDER_PATH

#include "render/gl/frame_renderer_choice.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "common/native_log.hpp"
#include "rive/gl/gl_loader.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"

#include <cstdlib>

namespace kelvara::bridge {

Result<RiveContext*> createContext() {
    const int loaded = rive::gl::gladLoadCustomLoader(gl_get_proc);
    // The loader's result is only logged: making the render context decides.
    rive_native_log("RiveBridge: gladLoadCustomLoader=%d\n", loaded);

    auto context = std::make_unique<RiveContext>();
    rive::gpu::RenderContextGLImpl::ContextOptions options;
    options.frameRenderer = frameRendererFromSetting(std::getenv(kRendererVariable));
    options.cpuThreads = cpuThreadsFromSetting(std::getenv(kCpuThreadsVariable));
    context->renderContext = rive::gpu::RenderContextGLImpl::MakeContext(options);
    // The unique_ptr still owns the half-made context here, so this return frees it.
    if (context->renderContext == nullptr)
        return runtimeFailure("RenderContextGLImpl::MakeContext() failed");
    rive_native_log("RiveBridge: GL context created\n");
    return context.release();
}

void destroyContext(RiveContext* context) {
    if (context == nullptr)
        return;
    // Zero is GL's name for no texture, so there is nothing to delete then.
    if (context->texture != 0) {
        rive::gl::glFunctions().DeleteTextures(1, &context->texture);
        context->texture = 0;
    }
    // The target is released while the render context still exists.
    context->renderTarget.reset();
    context->renderContext.reset();
    delete context;
}

} // namespace kelvara::bridge

#endif

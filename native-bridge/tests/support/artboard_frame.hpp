#pragma once

#include "rive/artboard.hpp"
#include "rive/gpu/render_context.hpp"

namespace kelvara::test {

// One width x height frame of `artboard` on `context`, as the frame render
// draws it: cleared to #1E1E1E, the artboard fitted inside and centred, then
// flushed. Gives what the flush gives.
bool drawArtboardFrame(rive::gpu::RenderContext& context, rive::Artboard& artboard, int width, int height);

} // namespace kelvara::test

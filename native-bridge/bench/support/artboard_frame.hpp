#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/gpu/render_context.hpp"

namespace kelvara::bench {

// One width x height frame of `artboard` on `context`: cleared to the
// player's grey, the artboard fitted inside and centred, then flushed.
// Gives what the flush gives.
bool drawArtboardFrame(rive::gpu::RenderContext& context, rive::ArtboardInstance& artboard, int width, int height);

} // namespace kelvara::bench

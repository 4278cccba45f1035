#pragma once

#include "handles/rive_file_handle.hpp"
#include "render/frame_sink.hpp"
#include "render/rive_context.hpp"
#include "rive/renderer.hpp"

namespace kelvara::bridge {

// One frame of the handle's artboard as width x height RGBA rows, top row
// first, written into sink; false (the sink then holds no frame) when no
// frame can be made. The shared road: guards, pose step, then the platform
// end (render/gl/ or render/cg/, chosen by the build) draws and copies.
bool renderFrame(RiveContext* context, RiveFileHandle* handle, int width, int height, FrameSink& sink);

// The artboard drawn contain-and-centred into a width x height frame.
void drawFitted(rive::Renderer& renderer, rive::Artboard& artboard, int width, int height);

// What each platform end provides.
// Whether the end can make a width x height frame at all; checked before the
// pose advances.
bool frameEndAccepts(RiveContext* context, int width, int height);
// Draws the handle's advanced artboard and writes the frame's pixels into
// sink; false when it could not.
bool drawFrameEnd(RiveContext* context, RiveFileHandle* handle, int width, int height, FrameSink& sink);

} // namespace kelvara::bridge

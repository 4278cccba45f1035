#pragma once

#include "handles/rive_file_handle.hpp"

#include "common/result.hpp"

#include <string>

// The bones of a handle's active artboard as line segments in view
// coordinates, placed with the same contain-and-centre fit a rendered frame of
// that size uses, so the host can draw them over the frame. Like a frame, the
// report first advances the handle's pose by one frame step.

namespace kelvara::bridge {

// The report JSON; a runtime failure for a missing handle or file, an
// artboard index out of range, or an artboard that is not the active one (the
// report never switches artboards).
Result<std::string> getSkeletonJson(RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight);

} // namespace kelvara::bridge

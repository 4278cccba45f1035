#pragma once

#include "handles/rive_file_handle.hpp"

#include "common/result.hpp"

#include <string>

namespace kelvara::bridge {

// The mesh overlay of the handle's active artboard instance, fitted into a
// viewWidth x viewHeight view. A runtime failure for a handle without a file,
// an artboard index out of range, or an artboard that is not the active one
// (the overlay never switches artboards).
Result<std::string> getMeshOverlayJson(const RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight);

} // namespace kelvara::bridge

#pragma once

#include "handles/rive_file_handle.hpp"

#include <string>

// Why a pointer event at an artboard point does or does not reach a listener
// of a state machine. Activates that machine on the handle's live artboard as
// setStateMachine does (switching artboards when asked), then reports the
// artboard's geometry, the machine's hit test at the point and on a grid
// around it, and each listener's target and the shapes under it.

namespace kelvara::bridge {

// Never raises: every failure is a status word at the end of the text.
std::string debugPointerHitReport(RiveFileHandle* handle, int artboard, int stateMachine, float x, float y);

} // namespace kelvara::bridge

#pragma once

#include "handles/rive_file_handle.hpp"

#include <optional>
#include <string>

// Inputs and pointer events of the handle's active state machine. Without a
// handle, a state machine, a name or the named input they do nothing (pointer
// events then return false); none fails.

namespace kelvara::bridge {

void setSMInputBool(RiveFileHandle* handle, const std::optional<std::string>& name, bool value);
void setSMInputNumber(RiveFileHandle* handle, const std::optional<std::string>& name, float value);
void fireSMTrigger(RiveFileHandle* handle, const std::optional<std::string>& name);

bool pointerDown(RiveFileHandle* handle, float x, float y);
bool pointerMove(RiveFileHandle* handle, float x, float y);
bool pointerUp(RiveFileHandle* handle, float x, float y);

} // namespace kelvara::bridge

/*
 * Declares the getters with which a host walks a loaded file by index. A caller asks for a count,
 * then passes indices from 0 to that count less one to the getters of the same group; animations,
 * events and nested artboards need the artboard's index first, and inputs the state machine's as
 * well.
 */
#pragma once

#include "handles/rive_file_handle.hpp"

#include "common/result.hpp"

#include <cstdint>
#include <string>
#include <vector>

// What a loaded file contains, read from the file's definitions. A failed
// lookup is a runtime failure with the text the host shows.

namespace kelvara::bridge {

// One fixed number for each handle that has a file.
Result<int> getFileRuntimeVersion(const RiveFileHandle* handle);
Result<int> getArtboardCount(const RiveFileHandle* handle);
Result<std::string> getArtboardName(const RiveFileHandle* handle, int artboard);
Result<float> getArtboardWidth(const RiveFileHandle* handle, int artboard);
Result<float> getArtboardHeight(const RiveFileHandle* handle, int artboard);
// False, not a failure, when the index is out of range.
Result<bool> isDefaultArtboard(const RiveFileHandle* handle, int artboard);

// The default view model's name and properties answer "" or 0 when missing.
std::string getDefaultViewModelName(const RiveFileHandle* handle, int artboard);
int getDefaultViewModelPropertyCount(const RiveFileHandle* handle, int artboard);
std::string getDefaultViewModelPropertyName(const RiveFileHandle* handle, int artboard, int property);
// The runtime's type value; 0 when the property is missing.
int getDefaultViewModelPropertyType(const RiveFileHandle* handle, int artboard, int property);

Result<int> getAnimationCount(const RiveFileHandle* handle, int artboard);
Result<std::string> getAnimationName(const RiveFileHandle* handle, int artboard, int animation);
// In seconds; 0 when the frame rate is 0.
Result<float> getAnimationDuration(const RiveFileHandle* handle, int artboard, int animation);
Result<float> getAnimationFPS(const RiveFileHandle* handle, int artboard, int animation);
Result<int> getAnimationLoop(const RiveFileHandle* handle, int artboard, int animation);

Result<int> getStateMachineCount(const RiveFileHandle* handle, int artboard);
Result<std::string> getStateMachineName(const RiveFileHandle* handle, int artboard, int stateMachine);
Result<int> getSMInputCount(const RiveFileHandle* handle, int artboard, int stateMachine);
Result<std::string> getSMInputName(const RiveFileHandle* handle, int artboard, int stateMachine, int input);
// 0 bool, 1 number, 2 trigger, -1 for anything else.
Result<int> getSMInputType(const RiveFileHandle* handle, int artboard, int stateMachine, int input);
// An input of the wrong kind answers false here and 0 in the number getter below, without a
// failure.
Result<bool> getSMInputDefaultBool(const RiveFileHandle* handle, int artboard, int stateMachine, int input);
Result<float> getSMInputDefaultNumber(const RiveFileHandle* handle, int artboard, int stateMachine, int input);

Result<int> getEventCount(const RiveFileHandle* handle, int artboard);
Result<std::string> getEventName(const RiveFileHandle* handle, int artboard, int event);
// 1 for an event that opens a URL, otherwise 0.
Result<int> getEventType(const RiveFileHandle* handle, int artboard, int event);

Result<int> getNestedArtboardCount(const RiveFileHandle* handle, int artboard);
Result<std::string> getNestedArtboardName(const RiveFileHandle* handle, int artboard, int nested);
// Empty when the nested artboard's id matches no artboard of the file.
Result<std::string> getNestedArtboardSourceName(const RiveFileHandle* handle, int artboard, int nested);

Result<int> getAssetCount(const RiveFileHandle* handle);
Result<std::string> getAssetName(const RiveFileHandle* handle, int asset);
// 0 font, 1 image, 2 audio, -1 for anything else.
Result<int> getAssetType(const RiveFileHandle* handle, int asset);
Result<std::string> getAssetCdnUuid(const RiveFileHandle* handle, int asset);
Result<std::string> getAssetCdnUrl(const RiveFileHandle* handle, int asset);
// The bytes an inspector handle recorded for the asset; null when there are
// none (render handles record none).
const std::vector<std::uint8_t>* getAssetBytes(const RiveFileHandle* handle, int asset);

} // namespace kelvara::bridge

#pragma once

#include "handles/rive_file_handle.hpp"

#include <optional>
#include <string>

// View-model properties of the handle's bound instance, by path. Every
// failure returns false and, for a non-null handle, leaves its text in
// lastViewModelApplyError. A path or value is nothing when the host gave none.

namespace kelvara::bridge {

using OptionalText = std::optional<std::string>;

bool setViewModelBool(RiveFileHandle* handle, const OptionalText& path, bool value);
bool setViewModelNumber(RiveFileHandle* handle, const OptionalText& path, float value);
bool setViewModelString(RiveFileHandle* handle, const OptionalText& path, const OptionalText& value);
bool setViewModelColor(RiveFileHandle* handle, const OptionalText& path, int color);
bool setViewModelEnum(RiveFileHandle* handle, const OptionalText& path, const OptionalText& value);
bool fireViewModelTrigger(RiveFileHandle* handle, const OptionalText& path);

// The last setter error of the handle; "" for a null handle.
std::string getLastViewModelApplyError(const RiveFileHandle* handle);

// Clears the handle's error and checks that a path is given and a view model
// is bound; with a type word, pre-sets the "missing or is not" text.
bool prepareViewModelApply(RiveFileHandle* handle, const char* path, const char* typeWord);

// Splits head/leaf at the first "/"; false (outputs untouched) when there is
// no "/" or it is the first or last character.
bool splitNestedViewModelPath(const std::string& path, std::string& head, std::string& leaf);

// The first nested artboard of the instance named head (or hosting an
// artboard named head), or null.
rive::NestedArtboard* findNestedArtboardInstance(rive::ArtboardInstance* artboard, const std::string& head);

// A runtime over the view-model instance bound to the nested artboard that
// the head of path names; leaf receives the rest of the path when it splits.
rive::rcp<rive::ViewModelInstanceRuntime> nestedViewModelRuntime(RiveFileHandle* handle, const char* path,
                                                                 std::string& leaf);

// A runtime over the instance already in the nested artboard's data context.
rive::rcp<rive::ViewModelInstanceRuntime> runtimeForNestedArtboard(RiveFileHandle* handle,
                                                                   rive::NestedArtboard* nested);

// Binds a fresh default view-model instance to the nested artboard's
// instance and returns a runtime over it.
rive::rcp<rive::ViewModelInstanceRuntime> bindDefaultRuntimeForNestedArtboard(RiveFileHandle* handle,
                                                                              rive::NestedArtboard* nested);

} // namespace kelvara::bridge

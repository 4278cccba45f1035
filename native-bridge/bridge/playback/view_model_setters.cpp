/*
 * Writes values into view-model properties found by path and fires triggers. A setter looks the
 * whole path up in the view model bound to the handle and, failing that, splits off the path's
 * head and looks for the rest in a nested artboard. lastViewModelApplyError is the state the steps
 * share: a failure text is put there before the search and wiped once the value is in. After a
 * write the state machine is advanced by zero seconds, so the change is worked in without moving
 * time on.
 */
#include "playback/view_model_setters.hpp"

#include "playback/playback.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"

#include <vector>

namespace kelvara::bridge {

namespace {

// Each call makes a new runtime object, but the instance under it is shared, so a write through
// one wrapper is a write to the instance itself.
rive::rcp<rive::ViewModelInstanceRuntime> runtimeOver(RiveFileHandle* handle,
                                                      rive::rcp<rive::ViewModelInstance> instance) {
    return rive::make_rcp<rive::ViewModelInstanceRuntime>(std::move(instance), handle->file.get());
}

// The common road of every setter but Number: the bound view model first,
// then the nested artboard the path's head names.
template <typename Lookup, typename Apply>
bool applyByPath(RiveFileHandle* handle, const char* path, const char* typeWord, Lookup lookup, Apply apply) {
    // From here the handle, the path and handle->viewModel are known to be non-null, and the
    // failure text is already in place for the plain returns of false below.
    if (!prepareViewModelApply(handle, path, typeWord))
        return false;
    // The whole path goes in first, slashes included. For "card/title" the bound view model is
    // asked for "card/title", and only if it has none is "title" looked up in the nested artboard
    // "card".
    auto* property = lookup(*handle->viewModel, std::string(path));
    // Declared outside the if so that the nested runtime is still held when apply uses the plain
    // property pointer that came from it.
    rive::rcp<rive::ViewModelInstanceRuntime> nested;
    if (property == nullptr) {
        std::string leaf;
        nested = nestedViewModelRuntime(handle, path, leaf);
        if (nested != nullptr)
            property = lookup(*nested, leaf);
    }
    if (property == nullptr)
        return false;
    apply(*property);
    advanceStateMachinePreview(handle, 0.0f);
    // Wiped last: until here the handle still carries the "missing or is not" text set by
    // prepareViewModelApply.
    handle->lastViewModelApplyError.clear();
    return true;
}

// The path's characters; null when the host gave none.
const char* pathChars(const OptionalText& path) {
    return path ? path->c_str() : nullptr;
}

} // namespace

// A true result leaves a failure text behind when a type word is given, so the caller has to clear
// it after its write. With path "title" and word "Boolean" the text reads "ViewModel property
// 'title' is missing or is not Boolean". A null handle has nowhere to keep a text and just gives
// false.
bool prepareViewModelApply(RiveFileHandle* handle, const char* path, const char* typeWord) {
    if (handle == nullptr)
        return false;
    handle->lastViewModelApplyError.clear();
    if (path == nullptr || path[0] == '\0') {
        handle->lastViewModelApplyError = "Missing ViewModel property path";
        return false;
    }
    if (handle->viewModel == nullptr) {
        handle->lastViewModelApplyError = "No ViewModel instance is bound to the active state machine";
        return false;
    }
    if (typeWord != nullptr && typeWord[0] != '\0')
        handle->lastViewModelApplyError =
            std::string("ViewModel property '") + path + "' is missing or is not " + typeWord;
    return true;
}

// Only the first slash counts: "card/title/size" gives head "card" and leaf "title/size". "title",
// "/title" and "card/" are refused, so after a true result neither part is empty.
bool splitNestedViewModelPath(const std::string& path, std::string& head, std::string& leaf) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        return false;
    head = path.substr(0, slash);
    leaf = path.substr(slash + 1);
    return true;
}

// Both names are tested on one nested artboard before moving to the next. An earlier one that
// matches through its hosted artboard therefore wins over a later one whose own name matches.
rive::NestedArtboard* findNestedArtboardInstance(rive::ArtboardInstance* artboard, const std::string& head) {
    if (artboard == nullptr)
        return nullptr;
    for (rive::NestedArtboard* nested : artboard->find<rive::NestedArtboard>()) {
        if (nested == nullptr)
            continue;
        if (nested->name() == head)
            return nested;
        const rive::ArtboardInstance* hosted = nested->artboardInstance(0);
        if (hosted != nullptr && hosted->name() == head)
            return nested;
    }
    return nullptr;
}

// Reads the existing binding and never makes one, unlike the Number road. The leaf is written as
// soon as the path splits, so it may be filled even when the result is null.
rive::rcp<rive::ViewModelInstanceRuntime> nestedViewModelRuntime(RiveFileHandle* handle, const char* path,
                                                                 std::string& leaf) {
    if (handle == nullptr || path == nullptr || handle->artboard == nullptr)
        return nullptr;
    std::string head;
    if (!splitNestedViewModelPath(path, head, leaf))
        return nullptr;
    rive::NestedArtboard* nested = findNestedArtboardInstance(handle->artboard.get(), head);
    rive::ArtboardInstance* instance = nested != nullptr ? nested->artboardInstance(0) : nullptr;
    if (instance == nullptr || instance->dataContext() == nullptr ||
        instance->dataContext()->viewModelInstance() == nullptr)
        return nullptr;
    return runtimeOver(handle, instance->dataContext()->viewModelInstance());
}

// The handle must not be null here, whereas a null nested artboard or a missing file gives null.
// Nothing is bound or changed.
rive::rcp<rive::ViewModelInstanceRuntime> runtimeForNestedArtboard(RiveFileHandle* handle,
                                                                   rive::NestedArtboard* nested) {
    if (nested == nullptr || handle->file == nullptr)
        return nullptr;
    rive::ArtboardInstance* instance = nested->artboardInstance(0);
    if (instance == nullptr || instance->dataContext() == nullptr ||
        instance->dataContext()->viewModelInstance() == nullptr)
        return nullptr;
    return runtimeOver(handle, instance->dataContext()->viewModelInstance());
}

// The same instance is bound to the artboard and wrapped in the returned runtime, so values set
// through the runtime reach what the artboard is bound to. When the file yields no default
// instance, the binding is left as it was.
rive::rcp<rive::ViewModelInstanceRuntime> bindDefaultRuntimeForNestedArtboard(RiveFileHandle* handle,
                                                                              rive::NestedArtboard* nested) {
    if (nested == nullptr || handle->file == nullptr)
        return nullptr;
    rive::ArtboardInstance* instance = nested->artboardInstance(0);
    if (instance == nullptr)
        return nullptr;
    rive::rcp<rive::ViewModelInstance> fresh = handle->file->createDefaultViewModelInstance(instance);
    if (fresh == nullptr)
        return nullptr;
    instance->bindViewModelInstance(fresh);
    return runtimeOver(handle, fresh);
}

bool setViewModelBool(RiveFileHandle* handle, const OptionalText& path, bool value) {
    // One lookup serves both the bound and the nested runtime, and its return type fixes the
    // property type that the second lambda receives.
    return applyByPath(
        handle, pathChars(path), "Boolean",
        [](rive::ViewModelInstanceRuntime& runtime, const std::string& p) { return runtime.propertyBoolean(p); },
        [&](rive::ViewModelInstanceBooleanRuntime& property) { property.value(value); });
}

// Does not use applyByPath because its search goes wider: it also tries the artboards the head
// does not name, and binds default instances on the way. The write, the zero advance and the
// clearing of the error follow the same order as there.
bool setViewModelNumber(RiveFileHandle* handle, const OptionalText& path, float value) {
    const char* chars = pathChars(path);
    if (!prepareViewModelApply(handle, chars, "Number"))
        return false;
    rive::ViewModelInstanceNumberRuntime* property = handle->viewModel->propertyNumber(chars);
    // Candidates are all built before the search, so every nested artboard
    // gets its fresh default instance bound.
    std::vector<rive::rcp<rive::ViewModelInstanceRuntime>> candidates;
    std::string head;
    std::string leaf;
    // The split comes last in the condition, so head and leaf stay empty when the bound view model
    // has the property or there is no artboard.
    if (property == nullptr && handle->artboard != nullptr && splitNestedViewModelPath(chars, head, leaf)) {
        rive::NestedArtboard* nested = findNestedArtboardInstance(handle->artboard.get(), head);
        // Per artboard, the instance already bound is queued ahead of the fresh one. The first has
        // to be fetched before the second is made, since binding changes what the data context
        // holds.
        auto add = [&](rive::NestedArtboard* artboard) {
            if (auto existing = runtimeForNestedArtboard(handle, artboard))
                candidates.push_back(existing);
            if (auto fresh = bindDefaultRuntimeForNestedArtboard(handle, artboard))
                candidates.push_back(fresh);
        };
        if (nested != nullptr)
            add(nested);
        // The named artboard was queued above and is skipped here. With no match for the head,
        // nested is null and all the non-null artboards are queued in the order find gives them.
        for (rive::NestedArtboard* other : handle->artboard->find<rive::NestedArtboard>()) {
            if (other != nullptr && other != nested)
                add(other);
        }
        // The first candidate with a Number called leaf wins, so the queue order is the priority.
        // The vector holds the runtimes until the function ends, which covers the write through
        // property below.
        for (auto& candidate : candidates) {
            property = candidate->propertyNumber(leaf);
            if (property != nullptr)
                break;
        }
    }
    // This replaces the text set by prepareViewModelApply. A non-empty leaf tells that the nested
    // search ran, as a successful split never leaves it empty.
    if (property == nullptr) {
        handle->lastViewModelApplyError =
            !leaf.empty() ? std::string("ViewModel property '") + chars +
                                "' is missing on the active ViewModel and nested property '" + leaf +
                                "' was not found as Number"
                          : std::string("ViewModel property path is not nested and is not Number");
        return false;
    }
    property->value(value);
    advanceStateMachinePreview(handle, 0.0f);
    handle->lastViewModelApplyError.clear();
    return true;
}

bool setViewModelString(RiveFileHandle* handle, const OptionalText& path, const OptionalText& value) {
    // Tested before the path, so when both are missing the error speaks of the value.
    if (!value) {
        if (handle != nullptr)
            handle->lastViewModelApplyError = "Missing ViewModel string value";
        return false;
    }
    const std::string& text = *value;
    return applyByPath(
        handle, pathChars(path), "String",
        [](rive::ViewModelInstanceRuntime& runtime, const std::string& p) { return runtime.propertyString(p); },
        [&](rive::ViewModelInstanceStringRuntime& property) { property.value(text); });
}

bool setViewModelColor(RiveFileHandle* handle, const OptionalText& path, int color) {
    return applyByPath(
        handle, pathChars(path), "Color",
        [](rive::ViewModelInstanceRuntime& runtime, const std::string& p) { return runtime.propertyColor(p); },
        [&](rive::ViewModelInstanceColorRuntime& property) { property.value(color); });
}

// True means that a property of type Enum was found and handed the name; whether the name is one
// of its values is not checked here.
bool setViewModelEnum(RiveFileHandle* handle, const OptionalText& path, const OptionalText& value) {
    if (!value) {
        if (handle != nullptr)
            handle->lastViewModelApplyError = "Missing ViewModel enum value";
        return false;
    }
    const std::string& name = *value;
    return applyByPath(
        handle, pathChars(path), "Enum",
        [](rive::ViewModelInstanceRuntime& runtime, const std::string& p) { return runtime.propertyEnum(p); },
        [&](rive::ViewModelInstanceEnumRuntime& property) { property.value(name); });
}

// There is no value to hand over, so the apply step only calls trigger, and the zero advance
// follows it directly.
bool fireViewModelTrigger(RiveFileHandle* handle, const OptionalText& path) {
    return applyByPath(
        handle, pathChars(path), "Trigger",
        [](rive::ViewModelInstanceRuntime& runtime, const std::string& p) { return runtime.propertyTrigger(p); },
        [](rive::ViewModelInstanceTriggerRuntime& property) { property.trigger(); });
}

// Hands out a copy, which later setter calls cannot change; reading does not clear the error.
std::string getLastViewModelApplyError(const RiveFileHandle* handle) {
    return handle == nullptr ? std::string() : handle->lastViewModelApplyError;
}

} // namespace kelvara::bridge

/*
 * Answers questions about a loaded file by index, from its artboards down to the inputs of a state
 * machine, and about its assets. A getter first runs a lookup that checks the handle and then the
 * index at each level, so a bad outer index shows up as a failure of the innermost lookup. The
 * getters that return a Result turn this into a runtime failure with a fixed text; the view model
 * getters answer an empty text or 0, and getAssetBytes null. The handle is const throughout, so a
 * query leaves playback as it was.
 */
#include "reports/content_queries.hpp"

#include "handles/render_asset_loader.hpp"

#include "rive/animation/linear_animation.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_bool.hpp"
#include "rive/animation/state_machine_input.hpp"
#include "rive/animation/state_machine_number.hpp"
#include "rive/animation/state_machine_trigger.hpp"
#include "rive/artboard.hpp"
#include "rive/assets/audio_asset.hpp"
#include "rive/assets/file_asset.hpp"
#include "rive/assets/font_asset.hpp"
#include "rive/assets/image_asset.hpp"
#include "rive/event.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/open_url_event.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace kelvara::bridge {

namespace {

// Lookups of the file's definitions (never the handle's instances), each
// null when it fails. Indices are compared as signed values with the counts.
bool inRange(int index, size_t count) {
    // A negative index is refused before the cast to unsigned. With a count of 3, indices 0 to 2
    // pass and 3 fails; a count of 0 refuses every index.
    return index >= 0 && static_cast<size_t>(index) < count;
}

// A null handle and a handle without a file give the same null, so callers need one test for both.
const rive::File* fileLookup(const RiveFileHandle* handle) {
    return handle != nullptr ? handle->file.get() : nullptr;
}

// Null covers a missing file, an index out of range and an empty slot alike. The getters built on
// this cannot tell them apart: getArtboardName on a null handle also answers "Invalid artboard
// index".
const rive::Artboard* artboardLookup(const RiveFileHandle* handle, int artboard) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr || !inRange(artboard, file->artboardCount()))
        return nullptr;
    return file->artboard(static_cast<size_t>(artboard));
}

// The animation slot may be empty although the lookup holds.
bool animationLookup(const RiveFileHandle* handle, int artboard, int animation,
                     const rive::LinearAnimation*& found) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr || !inRange(animation, source->animationCount()))
        return false;
    // Written only on success, so callers set the pointer to null beforehand and test it once more
    // after a true.
    found = source->animation(static_cast<size_t>(animation));
    return true;
}

// An empty slot counts as a failure here, unlike in the animation and input lookups, because null
// is the only failure signal this one has.
const rive::StateMachine* stateMachineLookup(const RiveFileHandle* handle, int artboard, int stateMachine) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr || !inRange(stateMachine, source->stateMachineCount()))
        return nullptr;
    return source->stateMachine(static_cast<size_t>(stateMachine));
}

// The input slot may be empty although the lookup holds.
bool inputLookup(const RiveFileHandle* handle, int artboard, int stateMachine, int input,
                 const rive::StateMachineInput*& found) {
    // A bad artboard or state machine ends up as the same false as a bad input, so callers report
    // all three as an invalid input index.
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr || !inRange(input, machine->inputCount()))
        return false;
    found = machine->input(static_cast<size_t>(input));
    return true;
}

const rive::ViewModelRuntime* defaultViewModel(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return nullptr;
    // The handle and its file need no new test: a non-null artboard proves that both are set.
    return handle->file->defaultArtboardViewModel(source);
}

// The asset list; the slot may be empty although the lookup holds.
bool assetLookup(const RiveFileHandle* handle, int asset, const rive::FileAsset*& found) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr || !inRange(asset, file->assets().size()))
        return false;
    found = file->assets()[static_cast<size_t>(asset)];
    return true;
}

// The same bad artboard gets different texts: the name and size getters say "Invalid artboard
// index", the count, event and nested getters "Invalid artboard", and the animation getters blame
// the animation index. Merging the texts would change what callers receive.
constexpr const char* kInvalidFileHandle = "Invalid file handle";
constexpr const char* kInvalidArtboardIndex = "Invalid artboard index";
constexpr const char* kInvalidArtboard = "Invalid artboard";
constexpr const char* kInvalidAnimationIndex = "Invalid animation index";
constexpr const char* kInvalidStateMachineIndex = "Invalid state machine index";
constexpr const char* kInvalidSM = "Invalid SM";
constexpr const char* kInvalidInputIndex = "Invalid input index";
constexpr const char* kInvalidEventIndex = "Invalid event index";
constexpr const char* kInvalidNestedArtboardIndex = "Invalid nested artboard index";
constexpr const char* kInvalidAssetIndex = "Invalid asset index";

// The asset getters tell a missing file from an index outside the list.
Failure assetFailure(const RiveFileHandle* handle) {
    // Called after assetLookup has failed, so when the file is there the index is the only cause
    // left.
    return runtimeFailure(fileLookup(handle) == nullptr ? kInvalidFileHandle : kInvalidAssetIndex);
}

// The place of the first of `Kinds` that `found` is, or -1: the type codes the Java side reads.
template <typename... Kinds> int kindCode(const rive::Core* found) {
    // The order of the type arguments fixes the codes. With bool, number and trigger, a trigger
    // input yields false, false, true and so code 2. An object that is of two listed kinds takes
    // the earlier place, and a kind put in the middle would shift the codes after it.
    if (found == nullptr)
        return -1;
    int code = 0;
    for (bool is : {found->is<Kinds>()...}) {
        if (is)
            return code;
        ++code;
    }
    // An object of none of the kinds shares -1 with an empty slot.
    return -1;
}

// A text of the asset at index; "" for an empty slot.
template <typename Read> Result<std::string> assetString(const RiveFileHandle* handle, int asset, Read read) {
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found))
        return assetFailure(handle);
    // The reader gets a reference and runs only for a filled slot, so the lambdas passed in need
    // no null test.
    return found != nullptr ? read(*found) : std::string();
}

} // namespace

// The answer is a constant and not read from the file, but the handle is still checked so that an
// invalid one fails as it does in the other getters.
Result<int> getFileRuntimeVersion(const RiveFileHandle* handle) {
    if (fileLookup(handle) == nullptr)
        return runtimeFailure(kInvalidFileHandle);
    return 7;
}

// The valid artboard indices for the other getters run from 0 to this count less one.
Result<int> getArtboardCount(const RiveFileHandle* handle) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return runtimeFailure(kInvalidFileHandle);
    return static_cast<int>(file->artboardCount());
}

// An empty artboard slot fails like a bad index, whereas an empty animation slot gives an empty
// name.
Result<std::string> getArtboardName(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboardIndex);
    return source->name();
}

// The width in the file's definition, not that of the artboard instance the handle may be playing.
Result<float> getArtboardWidth(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboardIndex);
    return source->width();
}

Result<float> getArtboardHeight(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboardIndex);
    return source->height();
}

// Only a missing file is a failure; an index out of range is simply not the default and answers
// false.
Result<bool> isDefaultArtboard(const RiveFileHandle* handle, int artboard) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return runtimeFailure(kInvalidFileHandle);
    if (!inRange(artboard, file->artboardCount()))
        return false;
    const rive::Artboard* source = file->artboard(static_cast<size_t>(artboard));
    // Compared by pointer with the artboard the file returns when asked without an index. The null
    // test keeps an empty slot from passing as the default when the file has no default artboard,
    // where both sides would be null.
    return source != nullptr && source == file->artboard();
}

// An empty text has several causes: a bad handle or artboard, an artboard without a default view
// model, or a view model whose name is empty.
std::string getDefaultViewModelName(const RiveFileHandle* handle, int artboard) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    return viewModel != nullptr ? viewModel->name() : std::string();
}

// 0 stands both for a missing view model and for one without properties.
int getDefaultViewModelPropertyCount(const RiveFileHandle* handle, int artboard) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    return viewModel != nullptr ? static_cast<int>(viewModel->propertyCount()) : 0;
}

std::string getDefaultViewModelPropertyName(const RiveFileHandle* handle, int artboard, int property) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    if (viewModel == nullptr)
        return std::string();
    // Held by value, so the range check and the read below use the same list. The list is fetched
    // again on each call, which adds up when a caller walks the properties one by one.
    const std::vector<rive::PropertyData> properties = viewModel->properties();
    if (!inRange(property, properties.size()))
        return std::string();
    return properties[static_cast<size_t>(property)].name;
}

// Gives the runtime's type value as a plain int. Since 0 also answers each failed step,
// getDefaultViewModelPropertyCount is the way to learn whether an index is valid.
int getDefaultViewModelPropertyType(const RiveFileHandle* handle, int artboard, int property) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    if (viewModel == nullptr)
        return 0;
    const std::vector<rive::PropertyData> properties = viewModel->properties();
    if (!inRange(property, properties.size()))
        return 0;
    return static_cast<int>(properties[static_cast<size_t>(property)].type);
}

// Empty slots are part of the count, which is why the animation getters have to cope with them.
Result<int> getAnimationCount(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    return static_cast<int>(source->animationCount());
}

// An empty name may come from an unnamed animation or from an empty slot; only an index out of
// range fails.
Result<std::string> getAnimationName(const RiveFileHandle* handle, int artboard, int animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return runtimeFailure(kInvalidAnimationIndex);
    return found != nullptr ? found->name() : std::string();
}

Result<float> getAnimationDuration(const RiveFileHandle* handle, int artboard, int animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return runtimeFailure(kInvalidAnimationIndex);
    // The index itself was valid, so an empty slot answers 0 and not a failure.
    if (found == nullptr)
        return 0;
    // The length is stored in frames and answered in seconds: 120 frames at 60 fps give 2.0. A
    // rate of 0 answers 0 and never reaches the division.
    const auto fps = static_cast<float>(found->fps());
    const auto frames = static_cast<float>(found->duration());
    return fps == 0.0f ? 0.0f : frames / fps;
}

// An empty slot answers 0, the same value getAnimationDuration takes as having no frame rate.
Result<float> getAnimationFPS(const RiveFileHandle* handle, int artboard, int animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return runtimeFailure(kInvalidAnimationIndex);
    return found != nullptr ? static_cast<float>(found->fps()) : 0.0f;
}

// Passes the runtime's loop value on as an int; an empty slot answers 0 as well, so the two cannot
// be told apart here.
Result<int> getAnimationLoop(const RiveFileHandle* handle, int artboard, int animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return runtimeFailure(kInvalidAnimationIndex);
    return found != nullptr ? static_cast<int>(found->loop()) : 0;
}

Result<int> getStateMachineCount(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    return static_cast<int>(source->stateMachineCount());
}

// An empty slot is an error here, since stateMachineLookup returns null for it.
Result<std::string> getStateMachineName(const RiveFileHandle* handle, int artboard, int stateMachine) {
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr)
        return runtimeFailure(kInvalidStateMachineIndex);
    return machine->name();
}

// A bad handle or artboard gets this text too, because the lookup folds all its levels into one
// null.
Result<int> getSMInputCount(const RiveFileHandle* handle, int artboard, int stateMachine) {
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr)
        return runtimeFailure(kInvalidSM);
    return static_cast<int>(machine->inputCount());
}

// Three indices are checked from the outside in: artboard, state machine, then input. A valid but
// empty input slot gives an empty name.
Result<std::string> getSMInputName(const RiveFileHandle* handle, int artboard, int stateMachine, int input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return runtimeFailure(kInvalidInputIndex);
    return found != nullptr ? found->name() : std::string();
}

// Answers 0 for a bool, 1 for a number and 2 for a trigger. The -1 for an empty slot or another
// kind is a successful result, so callers must check the value as well as the failure.
Result<int> getSMInputType(const RiveFileHandle* handle, int artboard, int stateMachine, int input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return runtimeFailure(kInvalidInputIndex);
    return kindCode<rive::StateMachineBool, rive::StateMachineNumber, rive::StateMachineTrigger>(found);
}

// A number or trigger input also answers false, so getSMInputType is needed to tell a real false
// from the wrong kind.
Result<bool> getSMInputDefaultBool(const RiveFileHandle* handle, int artboard, int stateMachine, int input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return runtimeFailure(kInvalidInputIndex);
    if (found == nullptr || !found->is<rive::StateMachineBool>())
        return false;
    return found->as<rive::StateMachineBool>()->value() ? true : false;
}

// Reads the value held by the file's definition. An input of another kind answers 0 without a
// failure.
Result<float> getSMInputDefaultNumber(const RiveFileHandle* handle, int artboard, int stateMachine, int input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return runtimeFailure(kInvalidInputIndex);
    if (found == nullptr || !found->is<rive::StateMachineNumber>())
        return 0;
    return found->as<rive::StateMachineNumber>()->value();
}

// Events are found by type among the artboard's objects, and their places in that result are the
// indices getEventName and getEventType take.
Result<int> getEventCount(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    return static_cast<int>(source->find<rive::Event>().size());
}

// The artboard is tested apart from the event, so unlike the input getters this one can say which
// of the two indices was wrong.
Result<std::string> getEventName(const RiveFileHandle* handle, int artboard, int event) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    const std::vector<rive::Event*> events = source->find<rive::Event>();
    if (!inRange(event, events.size()))
        return runtimeFailure(kInvalidEventIndex);
    return events[static_cast<size_t>(event)]->name();
}

// Answers 1 for an event that opens a URL and 0 for any other kind.
Result<int> getEventType(const RiveFileHandle* handle, int artboard, int event) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    const std::vector<rive::Event*> events = source->find<rive::Event>();
    if (!inRange(event, events.size()))
        return runtimeFailure(kInvalidEventIndex);
    return events[static_cast<size_t>(event)]->is<rive::OpenUrlEvent>() ? 1 : 0;
}

Result<int> getNestedArtboardCount(const RiveFileHandle* handle, int artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    return static_cast<int>(source->nestedArtboards().size());
}

// The name of the nested object itself; getNestedArtboardSourceName gives the name of the artboard
// it shows.
Result<std::string> getNestedArtboardName(const RiveFileHandle* handle, int artboard, int nested) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    const std::vector<rive::NestedArtboard*> list = source->nestedArtboards();
    if (!inRange(nested, list.size()))
        return runtimeFailure(kInvalidNestedArtboardIndex);
    return list[static_cast<size_t>(nested)]->name();
}

Result<std::string> getNestedArtboardSourceName(const RiveFileHandle* handle, int artboard, int nested) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return runtimeFailure(kInvalidArtboard);
    const std::vector<rive::NestedArtboard*> list = source->nestedArtboards();
    if (!inRange(nested, list.size()))
        return runtimeFailure(kInvalidNestedArtboardIndex);
    // The id is a place in the file's artboard list and is unsigned, so one comparison is enough:
    // with 3 artboards, ids 0 to 2 resolve and 4294967295 does not. An unresolved id gives an
    // empty text, not a failure, because the nested artboard itself exists.
    const std::uint32_t id = list[static_cast<size_t>(nested)]->artboardId();
    const rive::Artboard* hosted = id < handle->file->artboardCount() ? handle->file->artboard(id) : nullptr;
    return hosted != nullptr ? hosted->name() : std::string();
}

// Empty slots are counted too, so the indices match those of the file's own list.
Result<int> getAssetCount(const RiveFileHandle* handle) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return runtimeFailure(kInvalidFileHandle);
    return static_cast<int>(file->assets().size());
}

Result<std::string> getAssetName(const RiveFileHandle* handle, int asset) {
    return assetString(handle, asset, [](const rive::FileAsset& a) { return a.name(); });
}

// Answers 0 for a font, 1 for an image and 2 for audio; any other asset or an empty slot gives -1.
Result<int> getAssetType(const RiveFileHandle* handle, int asset) {
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found))
        return assetFailure(handle);
    return kindCode<rive::FontAsset, rive::ImageAsset, rive::AudioAsset>(found);
}

Result<std::string> getAssetCdnUuid(const RiveFileHandle* handle, int asset) {
    return assetString(handle, asset, [](const rive::FileAsset& a) { return a.cdnUuidStr(); });
}

// The text is whatever cdnAssetKey makes of the asset, not a field read from it.
Result<std::string> getAssetCdnUrl(const RiveFileHandle* handle, int asset) {
    return assetString(handle, asset, [](const rive::FileAsset& a) { return cdnAssetKey(a); });
}

const std::vector<std::uint8_t>* getAssetBytes(const RiveFileHandle* handle, int asset) {
    // Without an inspector loader there is no record to search, so the asset lookup is skipped.
    if (handle == nullptr || handle->inspectorLoader == nullptr)
        return nullptr;
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found) || found == nullptr)
        return nullptr;
    // The record is keyed by the asset's address, not by its index, so the index must first be
    // turned into the file's own asset pointer.
    const auto& recorded = handle->inspectorLoader->bytesByAsset;
    const auto bytes = recorded.find(found);
    // An empty record counts as none, so a non-null answer holds at least one byte.
    if (bytes == recorded.end() || bytes->second.empty())
        return nullptr;
    // Points into the loader's own map. The caller does not own the bytes and must copy them to
    // keep them beyond the life of the handle or a change to that record.
    return &bytes->second;
}

} // namespace kelvara::bridge

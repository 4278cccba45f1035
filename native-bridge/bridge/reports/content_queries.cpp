#include "reports/content_queries.hpp"

#include "jni/jni_support.hpp"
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
bool inRange(jint index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

const rive::File* fileLookup(const RiveFileHandle* handle) {
    return handle != nullptr ? handle->file.get() : nullptr;
}

const rive::Artboard* artboardLookup(const RiveFileHandle* handle, jint artboard) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr || !inRange(artboard, file->artboardCount()))
        return nullptr;
    return file->artboard(static_cast<size_t>(artboard));
}

// The animation slot may be empty although the lookup holds.
bool animationLookup(const RiveFileHandle* handle, jint artboard, jint animation,
                     const rive::LinearAnimation*& found) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr || !inRange(animation, source->animationCount()))
        return false;
    found = source->animation(static_cast<size_t>(animation));
    return true;
}

const rive::StateMachine* stateMachineLookup(const RiveFileHandle* handle, jint artboard, jint stateMachine) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr || !inRange(stateMachine, source->stateMachineCount()))
        return nullptr;
    return source->stateMachine(static_cast<size_t>(stateMachine));
}

// The input slot may be empty although the lookup holds.
bool inputLookup(const RiveFileHandle* handle, jint artboard, jint stateMachine, jint input,
                 const rive::StateMachineInput*& found) {
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr || !inRange(input, machine->inputCount()))
        return false;
    found = machine->input(static_cast<size_t>(input));
    return true;
}

const rive::ViewModelRuntime* defaultViewModel(const RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return nullptr;
    return handle->file->defaultArtboardViewModel(source);
}

// The asset list; the slot may be empty although the lookup holds.
bool assetLookup(const RiveFileHandle* handle, jint asset, const rive::FileAsset*& found) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr || !inRange(asset, file->assets().size()))
        return false;
    found = file->assets()[static_cast<size_t>(asset)];
    return true;
}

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

template <typename T> T fail(JNIEnv* env, const char* message, T failure) {
    throwRuntimeException(env, message);
    return failure;
}

// The asset getters tell a missing file from an index outside the list.
template <typename T> T failAsset(JNIEnv* env, const RiveFileHandle* handle, T failure) {
    return fail(env, fileLookup(handle) == nullptr ? kInvalidFileHandle : kInvalidAssetIndex, failure);
}

// The place of the first of `Kinds` that `found` is, or -1: the type codes the Java side reads.
template <typename... Kinds> jint kindCode(const rive::Core* found) {
    if (found == nullptr)
        return -1;
    jint code = 0;
    for (bool is : {found->is<Kinds>()...}) {
        if (is)
            return code;
        ++code;
    }
    return -1;
}

jstring javaString(JNIEnv* env, const std::string& bytes) {
    return newJavaString(env, bytes);
}

// A text of the asset at index; "" for an empty slot.
template <typename Read> jstring assetString(JNIEnv* env, RiveFileHandle* handle, jint asset, Read read) {
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found))
        return failAsset(env, handle, jstring{nullptr});
    return javaString(env, found != nullptr ? read(*found) : std::string());
}

} // namespace

jint getFileRuntimeVersion(JNIEnv* env, RiveFileHandle* handle) {
    if (fileLookup(handle) == nullptr)
        return fail(env, kInvalidFileHandle, jint{0});
    return 7;
}

jint getArtboardCount(JNIEnv* env, RiveFileHandle* handle) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return fail(env, kInvalidFileHandle, jint{0});
    return static_cast<jint>(file->artboardCount());
}

jstring getArtboardName(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboardIndex, jstring{nullptr});
    return javaString(env, source->name());
}

jfloat getArtboardWidth(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboardIndex, jfloat{0});
    return source->width();
}

jfloat getArtboardHeight(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboardIndex, jfloat{0});
    return source->height();
}

jboolean isDefaultArtboard(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return fail(env, kInvalidFileHandle, jboolean{JNI_FALSE});
    if (!inRange(artboard, file->artboardCount()))
        return JNI_FALSE;
    const rive::Artboard* source = file->artboard(static_cast<size_t>(artboard));
    return source != nullptr && source == file->artboard() ? JNI_TRUE : JNI_FALSE;
}

jstring getDefaultViewModelName(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    return javaString(env, viewModel != nullptr ? viewModel->name() : std::string());
}

jint getDefaultViewModelPropertyCount(JNIEnv*, RiveFileHandle* handle, jint artboard) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    return viewModel != nullptr ? static_cast<jint>(viewModel->propertyCount()) : 0;
}

jstring getDefaultViewModelPropertyName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint property) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    if (viewModel == nullptr)
        return javaString(env, std::string());
    const std::vector<rive::PropertyData> properties = viewModel->properties();
    if (!inRange(property, properties.size()))
        return javaString(env, std::string());
    return javaString(env, properties[static_cast<size_t>(property)].name);
}

jint getDefaultViewModelPropertyType(JNIEnv*, RiveFileHandle* handle, jint artboard, jint property) {
    const rive::ViewModelRuntime* viewModel = defaultViewModel(handle, artboard);
    if (viewModel == nullptr)
        return 0;
    const std::vector<rive::PropertyData> properties = viewModel->properties();
    if (!inRange(property, properties.size()))
        return 0;
    return static_cast<jint>(properties[static_cast<size_t>(property)].type);
}

jint getAnimationCount(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jint{0});
    return static_cast<jint>(source->animationCount());
}

jstring getAnimationName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return fail(env, kInvalidAnimationIndex, jstring{nullptr});
    return javaString(env, found != nullptr ? found->name() : std::string());
}

jfloat getAnimationDuration(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return fail(env, kInvalidAnimationIndex, jfloat{0});
    if (found == nullptr)
        return 0;
    const auto fps = static_cast<float>(found->fps());
    const auto frames = static_cast<float>(found->duration());
    return fps == 0.0f ? 0.0f : frames / fps;
}

jfloat getAnimationFPS(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return fail(env, kInvalidAnimationIndex, jfloat{0});
    return found != nullptr ? static_cast<float>(found->fps()) : 0.0f;
}

jint getAnimationLoop(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation) {
    const rive::LinearAnimation* found = nullptr;
    if (!animationLookup(handle, artboard, animation, found))
        return fail(env, kInvalidAnimationIndex, jint{0});
    return found != nullptr ? static_cast<jint>(found->loop()) : 0;
}

jint getStateMachineCount(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jint{0});
    return static_cast<jint>(source->stateMachineCount());
}

jstring getStateMachineName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine) {
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr)
        return fail(env, kInvalidStateMachineIndex, jstring{nullptr});
    return javaString(env, machine->name());
}

jint getSMInputCount(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine) {
    const rive::StateMachine* machine = stateMachineLookup(handle, artboard, stateMachine);
    if (machine == nullptr)
        return fail(env, kInvalidSM, jint{0});
    return static_cast<jint>(machine->inputCount());
}

jstring getSMInputName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return fail(env, kInvalidInputIndex, jstring{nullptr});
    return javaString(env, found != nullptr ? found->name() : std::string());
}

jint getSMInputType(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return fail(env, kInvalidInputIndex, jint{-1});
    return kindCode<rive::StateMachineBool, rive::StateMachineNumber, rive::StateMachineTrigger>(found);
}

jboolean getSMInputDefaultBool(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return fail(env, kInvalidInputIndex, jboolean{JNI_FALSE});
    if (found == nullptr || !found->is<rive::StateMachineBool>())
        return JNI_FALSE;
    return found->as<rive::StateMachineBool>()->value() ? JNI_TRUE : JNI_FALSE;
}

jfloat getSMInputDefaultNumber(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input) {
    const rive::StateMachineInput* found = nullptr;
    if (!inputLookup(handle, artboard, stateMachine, input, found))
        return fail(env, kInvalidInputIndex, jfloat{0});
    if (found == nullptr || !found->is<rive::StateMachineNumber>())
        return 0;
    return found->as<rive::StateMachineNumber>()->value();
}

jint getEventCount(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jint{0});
    return static_cast<jint>(source->find<rive::Event>().size());
}

jstring getEventName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint event) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jstring{nullptr});
    const std::vector<rive::Event*> events = source->find<rive::Event>();
    if (!inRange(event, events.size()))
        return fail(env, kInvalidEventIndex, jstring{nullptr});
    return javaString(env, events[static_cast<size_t>(event)]->name());
}

jint getEventType(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint event) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jint{0});
    const std::vector<rive::Event*> events = source->find<rive::Event>();
    if (!inRange(event, events.size()))
        return fail(env, kInvalidEventIndex, jint{0});
    return events[static_cast<size_t>(event)]->is<rive::OpenUrlEvent>() ? 1 : 0;
}

jint getNestedArtboardCount(JNIEnv* env, RiveFileHandle* handle, jint artboard) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jint{0});
    return static_cast<jint>(source->nestedArtboards().size());
}

jstring getNestedArtboardName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint nested) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jstring{nullptr});
    const std::vector<rive::NestedArtboard*> list = source->nestedArtboards();
    if (!inRange(nested, list.size()))
        return fail(env, kInvalidNestedArtboardIndex, jstring{nullptr});
    return javaString(env, list[static_cast<size_t>(nested)]->name());
}

jstring getNestedArtboardSourceName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint nested) {
    const rive::Artboard* source = artboardLookup(handle, artboard);
    if (source == nullptr)
        return fail(env, kInvalidArtboard, jstring{nullptr});
    const std::vector<rive::NestedArtboard*> list = source->nestedArtboards();
    if (!inRange(nested, list.size()))
        return fail(env, kInvalidNestedArtboardIndex, jstring{nullptr});
    const std::uint32_t id = list[static_cast<size_t>(nested)]->artboardId();
    const rive::Artboard* hosted = id < handle->file->artboardCount() ? handle->file->artboard(id) : nullptr;
    return javaString(env, hosted != nullptr ? hosted->name() : std::string());
}

jint getAssetCount(JNIEnv* env, RiveFileHandle* handle) {
    const rive::File* file = fileLookup(handle);
    if (file == nullptr)
        return fail(env, kInvalidFileHandle, jint{0});
    return static_cast<jint>(file->assets().size());
}

jstring getAssetName(JNIEnv* env, RiveFileHandle* handle, jint asset) {
    return assetString(env, handle, asset, [](const rive::FileAsset& a) { return a.name(); });
}

jint getAssetType(JNIEnv* env, RiveFileHandle* handle, jint asset) {
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found))
        return failAsset(env, handle, jint{-1});
    return kindCode<rive::FontAsset, rive::ImageAsset, rive::AudioAsset>(found);
}

jstring getAssetCdnUuid(JNIEnv* env, RiveFileHandle* handle, jint asset) {
    return assetString(env, handle, asset, [](const rive::FileAsset& a) { return a.cdnUuidStr(); });
}

jstring getAssetCdnUrl(JNIEnv* env, RiveFileHandle* handle, jint asset) {
    return assetString(env, handle, asset, [](const rive::FileAsset& a) { return cdnAssetKey(a); });
}

jbyteArray getAssetBytes(JNIEnv* env, RiveFileHandle* handle, jint asset) {
    if (handle == nullptr || handle->inspectorLoader == nullptr)
        return nullptr;
    const rive::FileAsset* found = nullptr;
    if (!assetLookup(handle, asset, found) || found == nullptr)
        return nullptr;
    const auto& recorded = handle->inspectorLoader->bytesByAsset;
    const auto bytes = recorded.find(found);
    if (bytes == recorded.end() || bytes->second.empty())
        return nullptr;
    const auto length = static_cast<jsize>(bytes->second.size());
    jbyteArray array = env->NewByteArray(length);
    if (array == nullptr)
        return nullptr;
    env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes->second.data()));
    return array;
}

} // namespace kelvara::bridge

/*
 * Reads a binary file made of a header and a stream of records, each a type key followed by
 * property keys and values. readRecord builds an object, and importRecord passes it down a chain
 * of methods until one claims its type and attaches it to an open context, such as the current
 * artboard, layer or view model. Record order thus decides ownership. Artboards, assets and layers
 * are finalized when the next of their kind arrives or in finish(), which also makes the links
 * that need the whole file. The File owns kept objects; contexts hold raw pointers.
 */
#include "importers/file_importer.hpp"

#include "rive/animation/keyed_object.hpp"
#include "rive/animation/keyed_property.hpp"
#include "rive/animation/keyframe.hpp"
#include "rive/animation/layer_state.hpp"
#include "rive/animation/linear_animation.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_input.hpp"
#include "rive/animation/state_machine_layer.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/artboard.hpp"
#include "rive/assets/file_asset.hpp"
#include "rive/core/binary_reader.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/animation/blend_animation_base.hpp"
#include "rive/generated/animation/blend_animation_direct_base.hpp"
#include "rive/generated/animation/blend_state_1d_viewmodel_base.hpp"
#include "rive/generated/animation/blend_state_base.hpp"
#include "rive/generated/animation/interpolating_keyframe_base.hpp"
#include "rive/generated/animation/keyframe_interpolator_base.hpp"
#include "rive/generated/animation/listener_action_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_base.hpp"
#include "rive/generated/animation/listener_viewmodel_change_base.hpp"
#include "rive/generated/animation/state_machine_fire_action_base.hpp"
#include "rive/generated/animation/transition_comparator_base.hpp"
#include "rive/generated/animation/transition_condition_base.hpp"
#include "rive/generated/animation/transition_property_viewmodel_comparator_base.hpp"
#include "rive/generated/animation/transition_viewmodel_condition_base.hpp"
#include "rive/generated/assets/file_asset_contents_base.hpp"
#include "rive/generated/assets/manifest_asset_base.hpp"
#include "rive/generated/backboard_base.hpp"
#include "rive/generated/constraints/scrolling/scroll_physics_base.hpp"
#include "rive/generated/constraints/targeted_constraint_base.hpp"
#include "rive/generated/data_bind/bindable_property_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_formula_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_item_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_base.hpp"
#include "rive/generated/data_bind/data_bind_base.hpp"
#include "rive/generated/data_bind/data_bind_path_base.hpp"
#include "rive/generated/inputs/user_input_base.hpp"
#include "rive/generated/nested_animation_base.hpp"
#include "rive/generated/viewmodel/data_enum_custom_base.hpp"
#include "rive/generated/viewmodel/data_enum_system_base.hpp"
#include "rive/generated/viewmodel/data_enum_value_base.hpp"
#include "rive/viewmodel/viewmodel_instance_list.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_list_item_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/data_enum.hpp"
#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <algorithm>

namespace rive {

namespace {
constexpr uint8_t kFingerprint[4] = {'R', 'I', 'V', 'E'};
constexpr uint32_t kSupportedMajorVersion = 7;
// Property keys are 16-bit; ids of files are positive 32-bit values.
constexpr uint64_t kMaxPropertyKey = 0xFFFF;
// Checked before readRecord narrows the key to int, so an oversized type key counts as unknown
// instead of wrapping onto a real type.
constexpr uint64_t kMaxTypeKey = 0xFFFF;
constexpr uint64_t kMaxFileId = 0x7FFFFFFF;
// Bounds the memory the key list can take, however long the header claims it to be.
constexpr size_t kMaxTableOfContentsKeys = 0x10000;
// All bits set marks a reference that names nothing, as interpolator and target ids use it.
constexpr uint32_t kNoId = static_cast<uint32_t>(-1);
constexpr const char* kAutoStateMachineName = "Auto Generated State Machine";

// Where a listener action attaches (bits 1-2 of its flags).
constexpr uint32_t kActionParentShift = 1;
constexpr uint32_t kActionParentMask = 3;
constexpr uint32_t kActionParentTransition = 1;
constexpr uint32_t kActionParentState = 2;

bool attachesToStateOrTransition(const ListenerAction& action) {
    // Flags of 2 give parent 1, a transition, and flags of 4 give parent 2, a state. Flags of 0 or
    // 6 give 0 or 3, so such an action stays with its listener.
    const uint32_t parent = (action.flags() >> kActionParentShift) & kActionParentMask;
    return parent == kActionParentTransition || parent == kActionParentState;
}

// An object's own checks, apart from its parent being valid itself.
bool passesOwnChecks(const Core& object, const Core* parent) {
    if (parent == nullptr || !parent->is<ContainerComponent>() || parent == &object) {
        return false;
    }
    // A container is not enough as the parent of a nested animation; it has to be a nested
    // artboard.
    if (object.is<NestedAnimation>() && !parent->is<NestedArtboard>()) {
        return false;
    }
    return true;
}

// Decides which objects stay in the artboard: a component stays when its own
// checks pass and its parent stays (so removing a parent removes its whole
// subtree, and parent loops are removed). Linear in the object count.
class ArtboardValidator {
public:
    explicit ArtboardValidator(const Artboard& artboard)
        : m_artboard(artboard), m_state(artboard.objects().size(), State::unknown) {
        // Object 0 is the artboard itself, the root that parent walks lead to, so it is valid from
        // the start.
        if (!m_state.empty()) {
            m_state[0] = State::valid;
        }
    }

    bool isValid(uint32_t id) {
        if (id >= m_state.size() || m_artboard.resolve(id) == nullptr) {
            return false;
        }
        // Walk up until an object whose answer is known, then answer the path.
        std::vector<uint32_t>& path = m_path;
        // If 3 has parent 2 and 2 sits under the artboard, the walk collects 3 and 2, meets 0 as
        // valid and marks both, so a later query for either ends at once. If 4 and 5 are each
        // other's parent, it meets 4 again as visiting and both become invalid.
        path.clear();
        State answer = State::invalid;
        uint32_t current = id;
        for (;;) {
            if (current >= m_state.size() || m_artboard.resolve(current) == nullptr) {
                answer = State::invalid;
                break;
            }
            const State state = m_state[current];
            if (state == State::valid || state == State::invalid) {
                answer = state;
                break;
            }
            if (state == State::visiting) {
                answer = State::invalid; // a parent loop
                break;
            }
            const Core* object = m_artboard.resolve(current);
            if (!object->is<Component>()) {
                answer = State::valid; // not part of the hierarchy
                m_state[current] = State::valid;
                break;
            }
            const uint32_t parentId = object->as<Component>()->parentId();
            // A failure settles this object at once; the objects below it, already in path, get
            // the same answer after the loop.
            if (!passesOwnChecks(*object, m_artboard.resolve(parentId)) || !targetIsValid(*object)) {
                m_state[current] = State::invalid;
                answer = State::invalid;
                break;
            }
            // Marking the object before moving up is what lets the walk notice a loop instead of
            // going round it forever.
            m_state[current] = State::visiting;
            path.push_back(current);
            current = parentId;
        }
        for (uint32_t visited : path) {
            m_state[visited] = answer;
        }
        // Read back from the table, because id may have been answered without ever entering path.
        return m_state[id] == State::valid;
    }

private:
    // visiting is held only while a walk is under way; each id in its path ends as valid or
    // invalid.
    enum class State : uint8_t { unknown, visiting, valid, invalid };

    // Targeted constraints need their target, if any, to be a kept transform.
    bool targetIsValid(const Core& object) {
        if (!object.is<TargetedConstraint>()) {
            return true;
        }
        const uint32_t targetId = object.as<TargetedConstraint>()->targetId();
        if (targetId == kNoId) {
            return true;
        }
        const Core* target = m_artboard.resolve(targetId);
        if (target == nullptr || !target->is<TransformComponent>()) {
            return false;
        }
        // Transforms are never constraints, so this does not recurse further.
        std::vector<uint32_t> saved;
        // The nested isValid clears and refills m_path. Without setting the outer path aside, its
        // ids would be lost and stay marked as visiting.
        saved.swap(m_path);
        const bool valid = isValid(targetId);
        m_path.swap(saved);
        return valid;
    }

    const Artboard& m_artboard;
    std::vector<State> m_state;
    std::vector<uint32_t> m_path;
};

// Drops keyed objects whose target is missing and keyed properties the
// target does not have; a keyframe naming a missing interpolator drops its
// whole keyed object.
void linkAnimation(const Artboard& artboard, LinearAnimation& animation) {
    // Runs after validation has emptied slots, so a target removed there resolves to null and
    // takes its keyed object out of the animation. Only pointers leave these lists; the objects
    // remain owned by the File.
    auto& keyedObjects = animation.mutableKeyedObjects();
    keyedObjects.erase(
        std::remove_if(keyedObjects.begin(), keyedObjects.end(),
                       [&](KeyedObject* keyed) {
                           const Core* target = artboard.resolve(keyed->objectId());
                           if (target == nullptr) {
                               return true;
                           }
                           auto& properties = keyed->mutableKeyedProperties();
                           // Filtered before the keyframes are looked at, so a bad interpolator on
                           // a dropped property does not cost the whole keyed object.
                           properties.erase(std::remove_if(properties.begin(), properties.end(),
                                                           [&](KeyedProperty* property) {
                                                               return !CoreRegistry::isPropertyOf(
                                                                   *target, property->propertyKey());
                                                           }),
                                            properties.end());
                           for (const KeyedProperty* property : properties) {
                               for (const KeyFrame* frame : property->keyFrames()) {
                                   if (!frame->is<InterpolatingKeyFrame>()) {
                                       continue;
                                   }
                                   const uint32_t id = frame->as<InterpolatingKeyFrame>()->interpolatorId();
                                   // A frame may do without an interpolator, but an id that is
                                   // given must resolve to one.
                                   if (id == kNoId) {
                                       continue;
                                   }
                                   const Core* interpolator = artboard.resolve(id);
                                   if (interpolator == nullptr || !interpolator->is<KeyFrameInterpolator>()) {
                                       return true;
                                   }
                               }
                           }
                           // A keyed object stays even when all its properties were filtered out.
                           return false;
                       }),
        keyedObjects.end());
}
} // namespace

ImportResult FileImporter::run(BinaryReader& reader) {
    ImportResult result = ImportResult::success;
    // The header comes first because it fills the table of contents that skipProperty needs for
    // unknown keys. On failure the File may already be partly filled, so the caller has to drop
    // it.
    if (!readHeader(reader, result)) {
        return result;
    }
    while (!reader.reachedEnd()) {
        // One bad record ends the import: without its exact length the start of the next record
        // cannot be found.
        if (!readRecord(reader)) {
            return ImportResult::malformed;
        }
    }
    return finish() ? ImportResult::success : ImportResult::malformed;
}

bool FileImporter::readHeader(BinaryReader& reader, ImportResult& result) {
    // Set up front so that the plain failures below report a malformed file; only a wrong major
    // version replaces it.
    result = ImportResult::malformed;
    if (sizeof(kFingerprint) > reader.remaining()) {
        return false;
    }
    for (uint8_t expected : kFingerprint) {
        if (reader.readByte() != expected) {
            return false;
        }
    }
    const uint32_t major = reader.readVarUint32();
    const uint32_t minor = reader.readVarUint32();
    const uint64_t fileId = reader.readVarUint64();
    // One check covers the three reads above, before any of their values is used.
    if (reader.didOverflow()) {
        return false;
    }
    if (major != kSupportedMajorVersion) {
        result = ImportResult::unsupportedVersion;
        return false;
    }
    if (fileId > kMaxFileId) {
        return false;
    }
    // The minor version is recorded without being compared, so any minor of the supported major is
    // accepted.
    m_file.m_minorVersion = minor;
    m_file.m_fileId = static_cast<uint32_t>(fileId);

    std::vector<uint32_t> keys;
    for (;;) {
        // The keys come first, closed by a zero; their field types follow, packed in the same
        // order.
        const uint64_t key = reader.readVarUint64();
        if (reader.didOverflow() || key > kMaxPropertyKey) {
            return false;
        }
        if (key == 0) {
            break;
        }
        if (keys.size() >= kMaxTableOfContentsKeys) {
            return false;
        }
        keys.push_back(static_cast<uint32_t>(key));
    }
    // Two bits per key, four keys to a 32-bit word, lowest bits first.
    uint32_t word = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        // A key at position 5 has its type in the second word, which is read at position 4. The
        // shift is (5 % 4) * 2 = 2, so bits 2 and 3 hold it.
        if (i % 4 == 0) {
            word = reader.readUint32();
        }
        // A key listed twice keeps the type given last.
        m_tocFieldIds[keys[i]] = static_cast<int>((word >> ((i % 4) * 2)) & 3u);
    }
    if (reader.didOverflow()) {
        return false;
    }
    result = ImportResult::success;
    return true;
}

bool FileImporter::skipProperty(BinaryReader& reader, uint32_t propertyKey) {
    // The registry's type wins; the file's table of contents is consulted only for keys the
    // registry does not know. The value must be consumed to its exact size, because the next
    // property key follows directly.
    int fieldId = CoreRegistry::propertyFieldId(static_cast<int>(propertyKey));
    if (fieldId < 0) {
        auto found = m_tocFieldIds.find(propertyKey);
        if (found == m_tocFieldIds.end()) {
            return false; // no way to tell the value's size
        }
        fieldId = found->second;
    }
    switch (static_cast<CoreFieldId>(fieldId)) {
        case CoreFieldId::uint:
            reader.readVarUint64();
            break;
        case CoreFieldId::string:
            reader.skipBytes();
            break;
        // Both kinds take four bytes, so one 32-bit read steps over either.
        case CoreFieldId::double_:
        case CoreFieldId::color:
            reader.readUint32();
            break;
        case CoreFieldId::boolean:
            reader.readByte();
            break;
        default:
            return false;
    }
    return !reader.didOverflow();
}

// Returns false when the stream can no longer be followed or an import step fails. Unknown types
// and discarded objects are normal and return true, so files with newer content still load.
bool FileImporter::readRecord(BinaryReader& reader) {
    const uint64_t typeKey = reader.readVarUint64();
    if (reader.didOverflow()) {
        return false;
    }
    // An unknown type leaves object null, yet the loop below still runs to step over its
    // properties up to the closing zero key.
    std::unique_ptr<Core> object(
        typeKey <= kMaxTypeKey ? CoreRegistry::makeCoreInstance(static_cast<int>(typeKey)) : nullptr);
    for (;;) {
        const uint64_t key = reader.readVarUint64();
        if (reader.didOverflow() || key > kMaxPropertyKey) {
            return false;
        }
        if (key == 0) {
            break;
        }
        const auto propertyKey = static_cast<uint16_t>(key);
        // When deserialize returns false it must have left the reader where it was, because
        // skipProperty then reads the same value from its start.
        if (object != nullptr && object->deserialize(propertyKey, reader)) {
            if (reader.didOverflow()) {
                return false;
            }
            continue;
        }
        if (!skipProperty(reader, propertyKey)) {
            return false;
        }
    }
    // Doubles as a clock: contexts store this count when they open, and unknownRecord compares the
    // stored values.
    ++m_recordCount;
    if (object == nullptr) {
        unknownRecord();
        return true;
    }
    // A bind does not become the last understood object, so several binds in a row all refer to
    // the object before them.
    const bool isBind = object->is<DataBind>();
    switch (importRecord(object.get())) {
        case Outcome::failed:
            return false;
        case Outcome::discarded:
            if (!isBind) {
                // A bind that follows a discarded object then finds no target, instead of
                // attaching to an earlier, unrelated one.
                m_lastUnderstood = nullptr;
            }
            return true;
        case Outcome::kept:
            if (!isBind) {
                m_lastUnderstood = object.get();
            }
            // Moving the unique_ptr leaves the object at its address, so the raw pointers stored
            // during importRecord stay valid.
            m_file.m_objects.push_back(std::move(object));
            return true;
    }
    return true;
}

void FileImporter::unknownRecord() {
    // The most recently opened context that keeps slots takes it.
    uint64_t newest = 0;
    int taker = 0;
    auto consider = [&](bool open, uint64_t opened, int who) {
        if (open && opened >= newest) {
            newest = opened;
            taker = who;
        }
    };
    consider(m_artboard != nullptr, m_artboardOpened, 1);
    consider(m_keyedProperty != nullptr, m_keyedPropertyOpened, 2);
    consider(m_stateMachine != nullptr, m_stateMachineOpened, 3);
    consider(m_layer != nullptr, m_layerOpened, 4);
    switch (taker) {
        case 1:
            m_artboard->addObject(nullptr); // keeps later ids right
            break;
        case 3:
            // Inputs and states are found by position, like objects, so an empty entry keeps the
            // index of those that follow.
            m_stateMachine->addInput(nullptr);
            break;
        case 4:
            m_layer->addState(nullptr);
            break;
        default:
            break; // keyed properties and everyone else drop it
    }
}

FileImporter::Outcome FileImporter::importRecord(Core* object) {
    // Tests run in order and the first match wins; a method passes what it does not claim to the
    // next one. An artboard must be caught here, as it is a component too and importComponentLike
    // would treat it as one.
    if (object->is<Backboard>()) {
        m_fileOpen = true;
        return Outcome::kept;
    }
    if (object->is<Artboard>()) {
        if (!m_fileOpen) {
            return Outcome::discarded;
        }
        // A new artboard means the previous one has all its objects, so that one can be validated
        // and linked now. The last artboard has no successor and is left to finish().
        if (m_artboard != nullptr && !finalizeArtboard(m_artboard)) {
            return Outcome::failed;
        }
        auto* artboard = object->as<Artboard>();
        artboard->file(&m_file);
        // The artboard takes slot 0 of its own object list, the id that its direct children name
        // as their parent.
        artboard->addObject(artboard);
        m_file.m_artboards.push_back(artboard);
        m_artboard = artboard;
        m_artboardOpened = m_recordCount;
        return Outcome::kept;
    }
    if (object->is<FileAsset>()) {
        // Exporters write the manifest before the backboard.
        if (!m_fileOpen && !object->is<ManifestAsset>()) {
            return Outcome::discarded;
        }
        // Contents come after their asset, so the previous asset is complete once the next one
        // arrives.
        finalizeAsset();
        auto* asset = object->as<FileAsset>();
        // Editor ids must be unique; a repeated one moves past the largest.
        if (std::find(m_assetIds.begin(), m_assetIds.end(), asset->assetId()) != m_assetIds.end()) {
            // With ids 3, 7 and 3 the third asset becomes 8, one past the largest seen so far.
            asset->assetId(m_largestAssetId + 1);
        }
        m_assetIds.push_back(asset->assetId());
        m_largestAssetId = std::max(m_largestAssetId, asset->assetId());
        // A manifest takes part in the id check but stays out of the asset list.
        if (!asset->is<ManifestAsset>()) {
            m_file.m_assets.push_back(asset);
        }
        m_asset = asset;
        m_assetContents = nullptr;
        return Outcome::kept;
    }
    if (object->is<FileAssetContents>()) {
        if (m_asset == nullptr) {
            return Outcome::discarded;
        }
        m_assetContents = object->as<FileAssetContents>(); // a later one replaces it
        return Outcome::kept;
    }
    return importAnimationPart(object);
}

FileImporter::Outcome FileImporter::importAnimationPart(Core* object) {
    if (object->is<LinearAnimation>()) {
        if (m_artboard == nullptr) {
            return Outcome::discarded;
        }
        m_animation = object->as<LinearAnimation>();
        m_artboard->addAnimation(m_animation);
        return Outcome::kept;
    }
    if (object->is<KeyedObject>()) {
        if (m_animation == nullptr) {
            return Outcome::discarded;
        }
        m_keyedObject = object->as<KeyedObject>();
        m_animation->addKeyedObject(m_keyedObject);
        return Outcome::kept;
    }
    if (object->is<KeyedProperty>()) {
        // Here a missing animation fails the whole import, whereas a keyed object or keyframe
        // without its context is merely discarded.
        if (m_animation == nullptr) {
            return Outcome::failed;
        }
        if (m_keyedObject == nullptr) {
            return Outcome::discarded;
        }
        m_keyedProperty = object->as<KeyedProperty>();
        m_keyedObject->addKeyedProperty(m_keyedProperty);
        m_keyedPropertyOpened = m_recordCount;
        return Outcome::kept;
    }
    if (object->is<KeyFrame>()) {
        if (m_keyedProperty == nullptr) {
            return Outcome::discarded;
        }
        auto* frame = object->as<KeyFrame>();
        // The frame rate is known here because the animation's own record was read in full
        // earlier; without an animation 0 is passed.
        frame->computeSeconds(m_animation != nullptr ? m_animation->fps() : 0u);
        m_keyedProperty->addKeyFrame(frame);
        return Outcome::kept;
    }
    if (object->is<KeyFrameInterpolator>()) {
        // Keyframes name interpolators by artboard object id, so an interpolator takes a slot in
        // the open artboard. Before the first artboard it goes to the file's own list.
        if (m_artboard != nullptr) {
            m_artboard->addObject(object);
            return Outcome::kept;
        }
        if (!m_fileOpen) {
            return Outcome::discarded;
        }
        m_file.m_interpolators.push_back(object);
        return Outcome::kept;
    }
    return importStateMachinePart(object);
}

FileImporter::Outcome FileImporter::importStateMachinePart(Core* object) {
    if (object->is<StateMachine>()) {
        if (m_artboard == nullptr) {
            return Outcome::discarded;
        }
        m_stateMachine = object->as<StateMachine>();
        m_artboard->addStateMachine(m_stateMachine);
        m_stateMachineOpened = m_recordCount;
        return Outcome::kept;
    }
    if (object->is<StateMachineInput>()) {
        if (m_stateMachine == nullptr) {
            return Outcome::discarded;
        }
        m_stateMachine->addInput(object->as<StateMachineInput>());
        return Outcome::kept;
    }
    if (object->is<StateMachineLayer>()) {
        if (m_stateMachine == nullptr) {
            return Outcome::discarded;
        }
        // The previous layer has all its states and transitions by now, so it can be resolved. A
        // layer that does not resolve fails the import.
        if (m_layer != nullptr && !finalizeLayer()) {
            return Outcome::failed;
        }
        m_layer = object->as<StateMachineLayer>();
        m_stateMachine->addLayer(m_layer);
        m_layerOpened = m_recordCount;
        return Outcome::kept;
    }
    if (object->is<LayerState>()) {
        if (m_layer == nullptr) {
            return Outcome::discarded;
        }
        m_layerState = object->as<LayerState>();
        m_layer->addState(m_layerState);
        // Fire actions that follow now go to this state, until a transition is read.
        m_transitionIsLatest = false;
        // The bindable must be the latest understood object, not just some earlier one. Binds in
        // between do not count: a bindable, its data bind and then this state still match.
        if (object->is<BlendState1DViewModel>() && m_lastBindable != nullptr && m_lastUnderstood == m_lastBindable) {
            m_file.m_dataBindTable.bindableOf[object] = m_lastBindable; // its blend value
        }
        return Outcome::kept;
    }
    if (object->is<StateTransition>()) {
        if (m_layerState == nullptr) {
            return Outcome::discarded;
        }
        m_transition = object->as<StateTransition>();
        m_layerState->addTransition(m_transition);
        m_transitionIsLatest = true;
        return Outcome::kept;
    }
    if (object->is<TransitionCondition>()) {
        if (m_transition == nullptr) {
            return Outcome::discarded;
        }
        m_transition->addCondition(object);
        if (object->is<TransitionViewModelCondition>()) {
            m_viewModelCondition = object;
            // The bare subscript creates an empty list, so a condition that never gets a
            // comparator still has an entry.
            m_file.m_dataBindTable.conditionComparators[object];
        }
        return Outcome::kept;
    }
    if (object->is<TransitionComparator>()) {
        if (m_viewModelCondition == nullptr) {
            return Outcome::discarded;
        }
        // The first comparator after a condition is its left side, the next its right.
        m_file.m_dataBindTable.conditionComparators[m_viewModelCondition].push_back(object);
        // Takes the most recent bindable even if other objects were read since, unlike the blend
        // state above.
        if (object->is<TransitionPropertyViewModelComparator>() && m_lastBindable != nullptr) {
            m_file.m_dataBindTable.bindableOf[object] = m_lastBindable;
        }
        return Outcome::kept;
    }
    if (object->is<BlendAnimation>()) {
        // Only the latest state is considered, and it has to be a blend state.
        if (m_layerState == nullptr || !m_layerState->is<BlendState>()) {
            return Outcome::discarded;
        }
        m_layerState->addBlendAnimation(object);
        if (object->is<BlendAnimationDirect>() && object->as<BlendAnimationDirect>()->blendSource() == 2 &&
            m_lastBindable != nullptr) {
            m_file.m_dataBindTable.bindableOf[object] = m_lastBindable; // its mix value
        }
        return Outcome::kept;
    }
    const bool isListenerAction = object->is<ListenerAction>();
    if (object->is<ListenerViewModelChange>() && m_lastBindable != nullptr) {
        m_file.m_dataBindTable.bindableOf[object] = m_lastBindable; // the value it writes
    }
    // The parent bits only tell that the action is not the listener's; record order picks between
    // state and transition. Other listener actions fall through to the open listener further down.
    if (object->is<StateMachineFireAction>() ||
        (isListenerAction && attachesToStateOrTransition(*object->as<ListenerAction>()))) {
        // Attaches to the latest state or transition, whichever came last.
        if (m_transitionIsLatest && m_transition != nullptr) {
            m_transition->addFireAction(object);
            return Outcome::kept;
        }
        // Reached when a state was read after the last transition, since reading a state clears
        // m_transitionIsLatest.
        if (m_layerState != nullptr) {
            m_layerState->addFireAction(object);
            return Outcome::kept;
        }
        return Outcome::discarded;
    }
    if (object->is<StateMachineListener>()) {
        if (m_stateMachine == nullptr) {
            return Outcome::discarded;
        }
        m_listener = object->as<StateMachineListener>();
        m_stateMachine->addListener(m_listener);
        return Outcome::kept;
    }
    if (object->is<ListenerInputType>()) {
        if (m_listener == nullptr) {
            return Outcome::discarded;
        }
        m_listener->addInputType(object);
        return Outcome::kept;
    }
    if (isListenerAction) {
        if (m_listener == nullptr) {
            return Outcome::discarded;
        }
        m_listener->addAction(object);
        return Outcome::kept;
    }
    if (object->is<BindableProperty>()) {
        if (m_stateMachine == nullptr) {
            return Outcome::discarded;
        }
        m_stateMachine->addDataBind(object);
        // Remembered because a bindable comes before the comparator, blend or listener change that
        // uses it.
        m_lastBindable = object;
        return Outcome::kept;
    }
    return importViewModelPart(object);
}

FileImporter::Outcome FileImporter::importViewModelPart(Core* object) {
    if (object->is<ViewModel>()) {
        m_viewModel = object->as<ViewModel>();
        m_file.m_viewModels.push_back(m_viewModel);
        return Outcome::kept;
    }
    if (object->is<ViewModelProperty>()) {
        if (m_viewModel == nullptr) {
            return Outcome::discarded;
        }
        m_viewModel->addProperty(object->as<ViewModelProperty>());
        return Outcome::kept;
    }
    if (object->is<DataEnum>()) {
        auto* dataEnum = object->as<DataEnum>();
        // Only a custom enum becomes the context for the values that follow. A system enum is kept
        // by the file but left out of m_enums.
        if (object->is<DataEnumCustom>()) {
            m_enum = dataEnum;
        }
        if (!object->is<DataEnumSystem>()) {
            m_file.m_enums.push_back(dataEnum);
        }
        return Outcome::kept;
    }
    if (object->is<DataEnumValue>()) {
        if (m_enum == nullptr) {
            return Outcome::discarded;
        }
        m_enum->addValue(object->as<DataEnumValue>());
        return Outcome::kept;
    }
    if (object->is<ViewModelInstance>()) {
        auto* instance = object->as<ViewModelInstance>();
        // While an artboard is open, instances and their values take slots in its object list;
        // leaving one out would shift the ids of later objects.
        if (m_artboard != nullptr) {
            m_artboard->addObject(instance);
        } else if (m_fileOpen) {
            m_file.m_viewModelInstances.push_back(instance);
        } else {
            return Outcome::discarded;
        }
        // Only models already read can match. An instance with any other id joins no model's list,
        // so the linking in finish() passes it over.
        if (instance->viewModelId() < m_file.m_viewModels.size()) {
            ViewModel* viewModel = m_file.m_viewModels[instance->viewModelId()];
            instance->viewModel(viewModel);
            viewModel->addInstance(instance);
        }
        m_viewModelInstance = instance;
        return Outcome::kept;
    }
    if (object->is<ViewModelInstanceValue>()) {
        if (m_viewModelInstance == nullptr) {
            return Outcome::discarded;
        }
        m_viewModelInstance->addValue(object->as<ViewModelInstanceValue>());
        if (m_artboard != nullptr) {
            m_artboard->addObject(object);
        }
        if (object->is<ViewModelInstanceList>()) {
            // List items that follow belong to this list until another list value is read.
            m_instanceList = object;
        }
        return Outcome::kept;
    }
    if (object->is<ViewModelInstanceListItem>()) {
        if (m_instanceList == nullptr) {
            return Outcome::discarded;
        }
        m_instanceList->as<ViewModelInstanceList>()->addItem(object->as<ViewModelInstanceListItem>());
        return Outcome::kept;
    }
    return importDataPart(object);
}

FileImporter::Outcome FileImporter::importDataPart(Core* object) {
    if (object->is<DataBind>()) {
        if (!m_fileOpen) {
            return Outcome::discarded;
        }
        // A bind's target is implied by position: it is the last object kept before it, not
        // counting other binds.
        const Core* target = m_lastUnderstood;
        const bool machineOwned =
            target != nullptr && m_stateMachine != nullptr &&
            (target->is<BindableProperty>() || target->is<TransitionPropertyViewModelComparator>() ||
             target->is<StateTransition>());
        // Binds on bindables, view-model comparators and transitions go to the open state machine;
        // all others go to the file's list.
        if (machineOwned) {
            m_stateMachine->addDataBind(object);
        } else {
            m_file.m_dataBinds.push_back(object);
        }
        recordDataBind(*object->as<DataBind>(), target, machineOwned);
        return Outcome::kept;
    }
    if (object->is<DataBindPath>()) {
        return m_fileOpen ? Outcome::kept : Outcome::discarded;
    }
    if (object->is<DataConverter>()) {
        if (!m_fileOpen) {
            return Outcome::discarded;
        }
        m_file.m_dataConverters.push_back(object);
        // The group stays open for its items, as a formula does for its tokens. converterParts
        // holds the parts in file order, which is the only record of their sequence made here.
        if (object->is<DataConverterGroup>()) {
            m_converterGroup = object;
        }
        if (object->is<DataConverterFormula>()) {
            m_formula = object;
        }
        return Outcome::kept;
    }
    if (object->is<DataConverterGroupItem>()) {
        if (m_converterGroup == nullptr) {
            return Outcome::discarded;
        }
        m_file.m_dataBindTable.converterParts[m_converterGroup].push_back(object);
        return Outcome::kept;
    }
    if (object->is<FormulaToken>()) {
        if (m_formula == nullptr) {
            return Outcome::discarded;
        }
        m_file.m_dataBindTable.converterParts[m_formula].push_back(object);
        return Outcome::kept;
    }
    if (object->is<ScrollPhysics>()) {
        if (!m_fileOpen) {
            return Outcome::discarded;
        }
        m_file.m_scrollPhysics.push_back(object);
        return Outcome::kept;
    }
    return importComponentLike(object);
}

void FileImporter::recordDataBind(const DataBind& bind, const Core* target, bool machineOwned) {
    DataBindTable& table = m_file.m_dataBindTable;
    if (target == nullptr) {
        return; // its target was discarded: the bind stays inert
    }
    // The kind of target decides which owner the entry carries. Machine-owned binds and converter
    // parameters are also indexed by target; entries for converters and formula tokens carry
    // neither machine nor artboard.
    DataBindEntry entry;
    entry.bind = &bind;
    entry.target = target;
    if (machineOwned) {
        entry.machine = m_stateMachine;
        table.bindableBinds[target].push_back(&bind);
    } else if (target->is<DataConverter>() || target->is<FormulaToken>()) {
        table.parameterBinds[target].push_back(&bind);
    } else if (m_artboard != nullptr) {
        entry.artboard = m_artboard;
        if (target->is<KeyFrame>()) {
            table.boundKeyFrames.insert(target);
        }
    } else {
        return; // a file-level value: no owner
    }
    // targetId is left for finish() to fill in for entries with an artboard, because validation
    // may still remove the target.
    table.binds.push_back(entry);
}

FileImporter::Outcome FileImporter::importComponentLike(Core* object) {
    if (object->is<Component>() || object->is<UserInput>()) {
        if (m_artboard == nullptr) {
            return Outcome::discarded;
        }
        // The order of these calls defines the object ids that parents, targets and keyed objects
        // refer to.
        m_artboard->addObject(object);
        return Outcome::kept;
    }
    // Known types with no context of their own are kept as they are.
    m_file.m_otherObjects.push_back(object);
    return Outcome::kept;
}

bool FileImporter::finalizeArtboard(Artboard* artboard) {
    ArtboardValidator validator(*artboard);
    std::vector<bool> keep(artboard->objects().size(), true);
    for (uint32_t id = 1; id < keep.size(); ++id) {
        // Slots already left empty by unknown records count as kept, as there is nothing to
        // remove. Slot 0, the artboard, is not examined.
        keep[id] = artboard->resolve(id) == nullptr || validator.isValid(id);
    }
    std::vector<Core*>& objects = artboard->mutableObjects();
    for (size_t id = 1; id < objects.size(); ++id) {
        if (!keep[id]) {
            // The slot is emptied, not erased, because ids are positions: erasing object 3 would
            // turn object 4 into 3.
            objects[id] = nullptr; // the file still owns it
        }
    }
    // Linking comes after pruning so that it meets only kept objects, and a failure here fails the
    // import.
    if (!artboard->link()) {
        return false;
    }
    for (size_t i = 0; i < artboard->animationCount(); ++i) {
        linkAnimation(*artboard, *artboard->animation(i));
    }
    // An artboard with neither animations nor state machines gets an empty machine. The artboard
    // holds a raw pointer to it while the File owns the object.
    if (artboard->animationCount() == 0 && artboard->stateMachineCount() == 0) {
        auto machine = std::make_unique<StateMachine>();
        machine->name(kAutoStateMachineName);
        artboard->addStateMachine(machine.get());
        m_file.m_objects.push_back(std::move(machine));
    }
    return true;
}

void FileImporter::finalizeAsset() {
    // Called before each new asset and once more from finish(). m_asset is cleared at the end, so
    // a call with nothing pending does nothing.
    if (m_asset == nullptr) {
        return;
    }
    // Stays empty for an asset without embedded contents. The loader is asked all the same, so it
    // can supply the data from elsewhere.
    std::vector<uint8_t> bytes;
    if (m_assetContents != nullptr) {
        bytes = m_assetContents->bytes();
        m_assetContents->bytes(std::vector<uint8_t>()); // the asset keeps them
    }
    if (m_asset->is<ManifestAsset>()) {
        m_file.m_dataBindTable.manifest = readBindManifest(bytes);
    }
    const bool loaded = m_loader != nullptr &&
                        m_loader->loadContents(*m_asset, Span<const uint8_t>(bytes.data(), bytes.size()),
                                               m_factory);
    // Embedded bytes are decoded only when there is no loader or it declines the asset. They can
    // be moved out here because the loader's span over them is no longer in use.
    if (!loaded && !bytes.empty()) {
        SimpleArray<uint8_t> contents(std::move(bytes));
        m_asset->decode(contents, m_factory);
    }
    m_asset = nullptr;
    m_assetContents = nullptr;
}

bool FileImporter::finalizeLayer() {
    return m_layer->resolve();
}

bool FileImporter::finish() {
    // The last layer, asset and artboard have no successor whose arrival would finalize them, so
    // all three are closed here before the file-wide links are made.
    if (m_layer != nullptr && !finalizeLayer()) {
        return false;
    }
    finalizeAsset();
    if (m_artboard != nullptr && !finalizeArtboard(m_artboard)) {
        return false;
    }
    // File context last: nested artboards learn their artboards, values
    // their properties.
    for (Artboard* artboard : m_file.m_artboards) {
        for (NestedArtboard* nested : artboard->nestedArtboards()) {
            // All artboards are listed by now, so a nested artboard can refer to one that comes
            // later in the file.
            nested->sourceArtboard(m_file.artboard(static_cast<size_t>(nested->artboardId())));
        }
    }
    for (DataBindEntry& entry : m_file.m_dataBindTable.binds) {
        if (entry.artboard != nullptr) {
            entry.targetId = entry.artboard->idOf(entry.target); // -1 once validation dropped it
        }
    }
    for (ViewModel* viewModel : m_file.m_viewModels) {
        for (ViewModelInstance* instance : viewModel->instances()) {
            // By now each model has all its properties, even those read after its instances.
            instance->linkProperties();
        }
        // One runtime per model, in the same order, lets File::viewModelRuntime take a model's
        // index.
        m_file.m_viewModelRuntimes.push_back(std::make_unique<ViewModelRuntime>(viewModel));
    }
    return true;
}

} // namespace rive

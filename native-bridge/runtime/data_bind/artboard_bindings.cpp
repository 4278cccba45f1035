/*
 * Moves values between a view model and the properties and keyframes of one artboard. Binding a
 * context builds an ArtboardBindings, which picks the file's binds for this artboard and resolves
 * their sources; the context then goes on to nested artboards and component lists.
 * advanceDataBinds gathers elapsed time and applyDataBinds spends it in one pass over the binds.
 * Numbers for bound keyframes are kept in a map that boundKeyFrameValue looks up during sampling.
 */
#include "data_bind/artboard_bindings.hpp"

#include "data_bind/bind_source.hpp"
#include "data_bind/view_model_value_io.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/keyframe_double_base.hpp"
#include "rive/generated/data_bind/data_bind_context_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"

#include <cmath>

namespace rive {

BoundProperty::BoundProperty(const DataBind& bind, Core& target, DataContextValue source, const File* file)
    : m_bind(&bind),
      m_target(&target),
      m_key(static_cast<uint16_t>(bind.propertyKey())),
      m_source(std::move(source)),
      m_file(file),
      m_converter(file != nullptr ? file->dataConverter(bind.converterId()) : nullptr) {
    // An animating converter can give a new result while its source stands still, so apply()
    // pushes such a bind to the target even without a source change.
    m_animates = file != nullptr && converterAnimates(m_converter, *file);
}

bool BoundProperty::writesTarget() const {
    // With neither direction bit set the bind writes the target. ToSource alone turns that off;
    // TwoWay keeps it on whatever ToSource says.
    return (m_bind->flags() & DataBindFlags::TwoWay) != 0 || (m_bind->flags() & DataBindFlags::ToSource) == 0;
}

bool BoundProperty::writesSource() const {
    return (m_bind->flags() & (DataBindFlags::TwoWay | DataBindFlags::ToSource)) != 0;
}

bool BoundProperty::pushToTarget(const DataValue& source, ConverterScope& scope) {
    const DataValue converted = convertForward(m_converter, source, scope);
    const bool wrote = writeProperty(*m_target, m_key, converted);
    // Remember what the property really holds, which may differ from the converted value.
    // Otherwise the next pass could take this write for a change made by someone else.
    m_lastTarget = readProperty(*m_target, m_key);
    return wrote;
}

void BoundProperty::pushToSource(const DataValue& target, ConverterScope& scope) {
    writeViewModelValue(*m_source.value, convertReverse(m_converter, target, scope), m_file);
    // Read back for the same reason: this write must not look like a new source value on the next
    // pass.
    m_lastSource = readViewModelValue(*m_source.value, m_file);
}

bool BoundProperty::apply(const DataContext* context, float elapsedSeconds) {
    if (m_spent || m_source.value == nullptr) {
        return false;
    }
    ConverterScope scope;
    scope.file = m_file;
    scope.context = context;
    scope.states = &m_states;
    scope.elapsedSeconds = elapsedSeconds;
    const DataValue source = readViewModelValue(*m_source.value, m_file);
    const DataValue target = readProperty(*m_target, m_key);
    bool wrote = false;
    // On the first pass the flags choose the direction, as there are no earlier values to compare.
    // The source goes first for a bind that only writes the target, and for a two-way bind with
    // SourceToTargetFirst; otherwise the target's value goes to the source.
    if (!m_synced) {
        m_synced = true;
        const bool twoWay = (m_bind->flags() & DataBindFlags::TwoWay) != 0;
        const bool sourceFirst = (m_bind->flags() & DataBindFlags::SourceToTargetFirst) != 0;
        if (writesTarget() && (!twoWay || sourceFirst)) {
            m_lastSource = source;
            wrote = pushToTarget(source, scope);
        } else {
            m_lastTarget = target;
            m_lastSource = source;
            // Binding alone fires no trigger.
            if (source.kind != DataValue::Kind::trigger) {
                pushToSource(target, scope);
            }
        }
        // Once counts the first pass as its run, whichever side was written, even if a trigger was
        // held back.
        if ((m_bind->flags() & DataBindFlags::Once) != 0) {
            m_spent = true;
        }
        return wrote;
    }
    // A target changed by someone else (animation, listener) flows back
    // first; otherwise a changed source flows to the target. Each side is
    // written at most once per pass, so a two-way loop settles here.
    if (writesSource() && target != m_lastTarget) {
        m_lastTarget = target;
        pushToSource(target, scope);
        // When both sides changed, the target wins: pushToSource has overwritten the source and
        // renewed m_lastSource, so the lost source value is not pushed later.
        return false;
    }
    if (writesTarget() && (source != m_lastSource || m_animates)) {
        m_lastSource = source;
        wrote = pushToTarget(source, scope);
    }
    return wrote;
}

ArtboardBindings::ArtboardBindings(Artboard& artboard, std::shared_ptr<DataContext> context)
    : m_context(std::move(context)) {
    const File* file = artboard.file();
    // An instance without a file of its own uses that of the artboard it was made from.
    if (file == nullptr && artboard.isInstance()) {
        const Artboard* source = static_cast<ArtboardInstance&>(artboard).source();
        file = source != nullptr ? source->file() : nullptr;
    }
    // The bind table refers to definitions, so an instance is matched through its source artboard.
    const Artboard* definition = artboard.isInstance() ? static_cast<ArtboardInstance&>(artboard).source() : &artboard;
    if (file == nullptr || definition == nullptr || m_context == nullptr) {
        return;
    }
    m_file = file;
    for (const DataBindEntry& entry : file->dataBindTable().binds) {
        if (entry.artboard != definition || !entry.bind->is<DataBindContext>()) {
            continue;
        }
        if (entry.target != nullptr && entry.target->is<KeyFrameDouble>()) {
            // Keyframes are shared by every instance: the bound value is
            // kept here and asked for while sampling.
            if (entry.bind->propertyKey() != KeyFrameDoubleBase::valuePropertyKey ||
                (entry.bind->flags() & (DataBindFlags::ToSource | DataBindFlags::TwoWay)) == DataBindFlags::ToSource) {
                continue;
            }
            BoundKeyFrame bound;
            bound.keyFrame = entry.target;
            bound.source = resolveBindSource(*m_context, *entry.bind, file);
            bound.converter = file->dataConverter(entry.bind->converterId());
            if (bound.source) {
                // Read at once with no time elapsed, so a finite value is in the map even if
                // sampling comes before the first update().
                readKeyFrame(bound, 0.0f);
                m_keyFrames.push_back(std::move(bound));
            } else {
                m_keyFrameValues[entry.target] = 0.0f; // bound to nothing: plays 0, as when unbound
            }
            continue;
        }
        // The target is looked up by id in this artboard rather than taken from entry.target.
        Core* target = artboard.resolve(entry.targetId);
        if (target == nullptr || !isBindableProperty(*target, static_cast<uint16_t>(entry.bind->propertyKey()))) {
            continue; // inert: nothing to write
        }
        const uint32_t converterId = entry.bind->converterId();
        if (converterId != static_cast<uint32_t>(-1) && file->dataConverter(converterId) == nullptr) {
            continue; // names a converter the file does not have
        }
        DataContextValue source = resolveBindSource(*m_context, *entry.bind, file);
        if (!source) {
            continue;
        }
        // BoundProperty holds plain pointers to the bind, target and file, so all three must
        // outlive this list.
        m_bound.emplace_back(*entry.bind, *target, std::move(source), file);
    }
}

bool ArtboardBindings::readKeyFrame(BoundKeyFrame& bound, float elapsedSeconds) {
    ConverterScope scope{m_file, m_context.get(), &bound.states, elapsedSeconds, 0};
    const float value = convertForward(bound.converter, readViewModelValue(*bound.source.value, m_file), scope).asNumber();
    // A NaN or infinite result is dropped and the last finite number goes on playing.
    if (!std::isfinite(value)) {
        return false;
    }
    auto found = m_keyFrameValues.find(bound.keyFrame);
    if (found != m_keyFrameValues.end() && found->second == value) {
        return false;
    }
    m_keyFrameValues[bound.keyFrame] = value;
    return true;
}

float ArtboardBindings::keyFrameValue(const Core& keyFrame, float stored) const {
    if (m_keyFrameValues.empty()) {
        return stored;
    }
    auto found = m_keyFrameValues.find(&keyFrame);
    return found != m_keyFrameValues.end() ? found->second : stored;
}

bool ArtboardBindings::update() {
    const float elapsed = m_elapsed;
    // Cleared before the pass so that time is spent once: advance(0.1) and advance(0.2) give one
    // pass of 0.3 seconds, and a further update() gets 0.
    m_elapsed = 0.0f;
    bool wrote = false;
    for (BoundProperty& bound : m_bound) {
        // The call stands left of || so that an earlier write cannot short-circuit it and leave
        // later binds unapplied.
        wrote = bound.apply(m_context.get(), elapsed) || wrote;
    }
    for (BoundKeyFrame& bound : m_keyFrames) {
        wrote = readKeyFrame(bound, elapsed) || wrote;
    }
    return wrote;
}

// Artboard's side: binding a context builds the binds and hands the context
// down to nested artboards.

void Artboard::bindViewModelInstance(rcp<ViewModelInstance> instance) {
    // A null instance gives a null context, which removes the binds.
    bindDataContext(instance != nullptr ? std::make_shared<DataContext>(std::move(instance)) : nullptr);
}

void Artboard::bindDataContext(std::shared_ptr<DataContext> context) {
    m_dataContext = context;
    // A rebuild starts with no remembered values, so each bind goes through its first pass again,
    // including Once binds that were already spent.
    m_bindings = context != nullptr ? std::make_unique<ArtboardBindings>(*this, context) : nullptr;
    const File* file = this->file();
    if (file == nullptr && isInstance()) {
        const Artboard* source = static_cast<ArtboardInstance*>(this)->source();
        file = source != nullptr ? source->file() : nullptr;
    }
    for (NestedArtboard* nested : m_nestedArtboards) {
        ArtboardInstance* hosted = nested->artboardInstance();
        if (hosted != nullptr) {
            hosted->bindDataContext(nested->hostedDataContext(context, file));
        }
    }
    for (ArtboardComponentList* list : m_componentLists) {
        list->syncItems(context);
    }
}

void Artboard::clearDataContext() { bindDataContext(nullptr); }

bool Artboard::applyDataBinds() { return m_bindings != nullptr && m_bindings->update(); }

float Artboard::boundKeyFrameValue(const Core& keyFrame, float stored) const {
    // While bindings exist their map alone decides, and a keyframe missing from it plays its
    // stored value. The file's set of bound keyframes matters only without bindings.
    if (m_bindings != nullptr) {
        return m_bindings->keyFrameValue(keyFrame, stored);
    }
    // Unbound, a bound keyframe plays 0 (as the reference draws it), not
    // its stored value.
    const File* file = this->file();
    if (file == nullptr && isInstance()) {
        const Artboard* source = static_cast<const ArtboardInstance*>(this)->source();
        file = source != nullptr ? source->file() : nullptr;
    }
    if (file == nullptr || file->dataBindTable().boundKeyFrames.empty()) {
        return stored;
    }
    return file->dataBindTable().boundKeyFrames.count(&keyFrame) != 0 ? 0.0f : stored;
}

// Only adds up time; values move at the next applyDataBinds().
void Artboard::advanceDataBinds(float seconds) {
    if (m_bindings != nullptr) {
        m_bindings->advance(seconds);
    }
}

} // namespace rive

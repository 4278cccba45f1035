/*
 * Holds the current values of the bindable properties a state machine lists, and answers
 * view-model conditions from those held values rather than from the view model itself. The
 * constructor resolves the binds once; update then pulls view-model values through their
 * converters into the slots and marks the ones that moved. conditionHolds reads values and marks,
 * consume records which layer has used a mark up, and runViewModelChange carries a slot's value
 * the other way. Marks build up until endFrame, so a frame runs update, then the conditions and
 * their consumption, then endFrame.
 */
#include "data_bind/machine_bindings.hpp"

#include "data_bind/artboard_bindings.hpp"
#include "data_bind/bind_source.hpp"
#include "data_bind/view_model_value_io.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_viewmodel_base.hpp"
#include "rive/generated/animation/state_machine_listener_single_base.hpp"
#include "rive/generated/animation/transition_property_artboard_comparator_base.hpp"
#include "rive/generated/animation/transition_property_component_comparator_base.hpp"
#include "rive/generated/animation/transition_property_viewmodel_comparator_base.hpp"
#include "rive/generated/animation/transition_self_comparator_base.hpp"
#include "rive/generated/animation/transition_value_boolean_comparator_base.hpp"
#include "rive/generated/animation/transition_value_color_comparator_base.hpp"
#include "rive/generated/animation/transition_value_id_comparator_base.hpp"
#include "rive/generated/animation/transition_value_number_comparator_base.hpp"
#include "rive/generated/animation/transition_value_string_comparator_base.hpp"
#include "rive/generated/animation/transition_value_trigger_comparator_base.hpp"
#include "rive/generated/animation/transition_viewmodel_condition_base.hpp"
#include "rive/generated/data_bind/bindable_property_base.hpp"
#include "rive/generated/data_bind/bindable_property_boolean_base.hpp"
#include "rive/generated/data_bind/bindable_property_color_base.hpp"
#include "rive/generated/data_bind/bindable_property_enum_base.hpp"
#include "rive/generated/data_bind/bindable_property_id_base.hpp"
#include "rive/generated/data_bind/bindable_property_integer_base.hpp"
#include "rive/generated/data_bind/bindable_property_number_base.hpp"
#include "rive/generated/data_bind/bindable_property_string_base.hpp"
#include "rive/generated/data_bind/bindable_property_trigger_base.hpp"
#include "rive/generated/data_bind/data_bind_context_base.hpp"

#include <algorithm>

namespace rive {

namespace {
// The literal a bindable property holds in the file, as a value.
DataValue bindableValue(const Core& bindable) {
    if (bindable.is<BindablePropertyNumber>()) {
        return DataValue::ofNumber(bindable.as<BindablePropertyNumber>()->propertyValue());
    }
    if (bindable.is<BindablePropertyBoolean>()) {
        return DataValue::ofBoolean(bindable.as<BindablePropertyBoolean>()->propertyValue());
    }
    if (bindable.is<BindablePropertyString>()) {
        return DataValue::ofString(bindable.as<BindablePropertyString>()->propertyValue());
    }
    if (bindable.is<BindablePropertyColor>()) {
        return DataValue::ofColor(bindable.as<BindablePropertyColor>()->propertyValue());
    }
    if (bindable.is<BindablePropertyEnum>()) {
        return DataValue::ofIndex(DataValue::Kind::enumIndex, bindable.as<BindablePropertyEnum>()->propertyValue());
    }
    if (bindable.is<BindablePropertyTrigger>()) {
        return DataValue::ofIndex(DataValue::Kind::trigger, bindable.as<BindablePropertyTrigger>()->propertyValue());
    }
    // An integer is held as a number, so compareValues takes its numeric branch and the ordering
    // operators work on it too.
    if (bindable.is<BindablePropertyInteger>()) {
        return DataValue::ofNumber(static_cast<float>(bindable.as<BindablePropertyInteger>()->propertyValue()));
    }
    if (bindable.is<BindablePropertyId>()) {
        return DataValue::ofIndex(DataValue::Kind::id, bindable.as<BindablePropertyId>()->propertyValue());
    }
    return DataValue();
}

// A value shaped like the bindable property holds it (enum indices stay
// indices, numbers stay numbers).
DataValue shapedLike(const DataValue& slot, const DataValue& value) {
    // A slot without a kind yet adopts whatever arrives, and a matching kind passes through with
    // all its fields intact.
    if (slot.kind == value.kind || slot.kind == DataValue::Kind::none) {
        return value;
    }
    switch (slot.kind) {
        case DataValue::Kind::number:
            return DataValue::ofNumber(value.asNumber());
        case DataValue::Kind::boolean:
            return DataValue::ofBoolean(value.asBoolean());
        case DataValue::Kind::string:
            return DataValue::ofString(value.asString());
        // Only a number is turned into a colour here; another kind passes through unchanged, so
        // the slot then holds that kind.
        case DataValue::Kind::color:
            return value.kind == DataValue::Kind::number ? DataValue::ofColor(static_cast<uint32_t>(value.number))
                                                         : value;
        case DataValue::Kind::enumIndex:
        case DataValue::Kind::trigger:
        case DataValue::Kind::id: {
            // A number is cut to its whole part and negatives become 0: 2.9 gives index 2 and -3
            // gives index 0. Other kinds hand over their index field as it is.
            DataValue shaped = DataValue::ofIndex(slot.kind, value.kind == DataValue::Kind::number
                                                                 ? static_cast<uint32_t>(std::max(0.0f, value.number))
                                                                 : value.index);
            // ofIndex is given only the kind and the index, so the text that came with an enum
            // value has to be copied separately.
            shaped.string = value.string;
            return shaped;
        }
        default:
            return value;
    }
}

// The operator codes are 0 equal, 1 not equal, 2 at most, 3 at least, 4 less and 5 greater.
// Numbers and lists compare through their number field and accept all six; other kinds know only 0
// and 1.
bool compareValues(const DataValue& left, uint32_t op, const DataValue& right) {
    const bool numeric = (left.kind == DataValue::Kind::number || left.kind == DataValue::Kind::list) &&
                         (right.kind == DataValue::Kind::number || right.kind == DataValue::Kind::list);
    if (numeric) {
        const float a = left.number, b = right.number;
        switch (op) {
            // Equality is exact, with no tolerance, so a value still being interpolated matches
            // only when it lands on the very same float.
            case 0: return a == b;
            case 1: return a != b;
            case 2: return a <= b;
            case 3: return a >= b;
            case 4: return a < b;
            case 5: return a > b;
            default: return false;
        }
    }
    bool equal = false;
    if (left.kind == right.kind) {
        // Enums compare by index alone, because readViewModelValue may attach the text of the
        // option while a literal from bindableValue carries none. Comparing whole values could
        // tell two equal options apart.
        equal = left.kind == DataValue::Kind::enumIndex ? left.index == right.index : left == right;
    } else if ((left.kind == DataValue::Kind::enumIndex || left.kind == DataValue::Kind::id) &&
               (right.kind == DataValue::Kind::enumIndex || right.kind == DataValue::Kind::id)) {
        equal = left.index == right.index;
    } else {
        // Leaving here, before the operator is looked at, makes "not equal" fail as well: a string
        // against a boolean gives false for op 1, not true.
        return false; // incompatible kinds never hold
    }
    return op == 0 ? equal : op == 1 ? !equal : false;
}

// A listener yields one path at most. A non-empty path on a single listener wins; otherwise the
// first view-model input type decides, and later ones are not looked at.
std::vector<uint32_t> listenerPath(const StateMachineListener& listener) {
    if (listener.is<StateMachineListenerSingle>()) {
        const auto& bytes = listener.as<StateMachineListenerSingle>()->viewModelPathIds();
        if (!bytes.empty()) {
            return decodeIdList(bytes);
        }
    }
    for (const Core* type : listener.inputTypes()) {
        if (type != nullptr && type->is<ListenerInputTypeViewModel>()) {
            return decodeIdList(type->as<ListenerInputTypeViewModel>()->viewModelPathIds());
        }
    }
    return {};
}
} // namespace

MachineBindings::MachineBindings(const StateMachine& machine, ArtboardInstance* artboard,
                                 std::shared_ptr<DataContext> context, const File* file)
    : m_artboard(artboard), m_context(std::move(context)), m_file(file) {
    // The test has to use the member, since the context parameter was moved from in the
    // initialiser list. Returning here leaves no slots and no listeners, so later lookups find
    // nothing.
    if (m_file == nullptr || m_context == nullptr) {
        return;
    }
    const DataBindTable& table = m_file->dataBindTable();
    for (const Core* object : machine.dataBinds()) {
        if (object == nullptr || !object->is<BindableProperty>()) {
            continue;
        }
        // The slot is made before any bind is looked up, so an unbound property still keeps its
        // literal for numberOf. The key is the object's address, so the machine's objects must
        // outlive this instance.
        Slot& slot = m_slots[object];
        slot.value = bindableValue(*object);
        auto binds = table.bindableBinds.find(object);
        if (binds == table.bindableBinds.end()) {
            continue;
        }
        for (const DataBind* bind : binds->second) {
            if (!bind->is<DataBindContext>()) {
                continue;
            }
            Feed feed;
            feed.bind = bind;
            feed.source = resolveBindSource(*m_context, *bind, m_file);
            feed.converter = m_file->dataConverter(bind->converterId());
            // Only resolved sources are stored, which is why the later loops can dereference
            // source.value without checking it. A property whose binds all fail here stays
            // unbound.
            if (!feed.source) {
                continue;
            }
            const uint32_t flags = bind->flags();
            const bool twoWay = (flags & DataBindFlags::TwoWay) != 0;
            // A bind with neither flag feeds the slot, ToSource alone only writes back, and TwoWay
            // does both. The feed is copied into toSlot before it is moved into toSource, so the
            // order of these two blocks matters, and each direction gets its own converter states.
            if (twoWay || (flags & DataBindFlags::ToSource) == 0) {
                slot.bound = true;
                slot.toSlot.push_back(feed);
            }
            if (twoWay || (flags & DataBindFlags::ToSource) != 0) {
                slot.toSource.push_back(std::move(feed));
            }
        }
        // Start from the view model's values, without counting as a change.
        for (Feed& feed : slot.toSlot) {
            // The scope points at the states kept inside the feed, so the loop must take feeds by
            // reference: what a converter stores here at zero elapsed time is what update
            // continues from.
            ConverterScope scope{m_file, m_context.get(), &feed.states, 0.0f, 0};
            slot.value = shapedLike(slot.value,
                                    convertForward(feed.converter, readViewModelValue(*feed.source.value, m_file), scope));
        }
    }
    for (size_t i = 0; i < machine.listenerCount(); ++i) {
        const StateMachineListener* listener = machine.listener(i);
        if (listener == nullptr || !listener->hasListener(ListenerType::viewModel)) {
            continue;
        }
        WatchedListener watched;
        watched.listener = listener;
        watched.value = m_context->resolve(listenerPath(*listener), m_file);
        // A listener whose path does not resolve is dropped for good, as paths are resolved only
        // in this constructor.
        if (watched.value) {
            // Taking the starting value now keeps the first update from reporting a value that was
            // already there.
            watched.last = readViewModelValue(*watched.value.value, m_file);
            m_listeners.push_back(std::move(watched));
        }
    }
}

std::vector<const StateMachineListener*> MachineBindings::update(float elapsedSeconds, bool watchListeners) {
    for (auto& entry : m_slots) {
        Slot& slot = entry.second;
        for (Feed& feed : slot.toSlot) {
            ConverterScope scope{m_file, m_context.get(), &feed.states, elapsedSeconds, 0};
            // The value is shaped before it is compared, so a mere difference of kind is not taken
            // for a change. A view-model number 2.0 feeding an enum slot becomes index 2 and
            // equals the index 2 already held.
            const DataValue next = shapedLike(
                slot.value, convertForward(feed.converter, readViewModelValue(*feed.source.value, m_file), scope));
            if (next != slot.value) {
                // A trigger's index works as a counter: going from 3 to 4 means it fired, and the
                // number itself has no further meaning.
                if (next.kind == DataValue::Kind::trigger && next.index != slot.value.index) {
                    slot.fired = true;
                }
                // A fresh change is open to every layer again, even to one that already spent an
                // earlier change in the same frame.
                slot.consumedBy.clear();
                slot.value = next;
                slot.changed = true;
            }
        }
    }
    std::vector<const StateMachineListener*> fired;
    // Returning before the loop leaves each last value alone, so the change is kept for a later
    // call. If a value goes from 1 to 2 now, the next watching call reports it, unless it is back
    // at 1 by then.
    if (!watchListeners) {
        return fired;
    }
    for (WatchedListener& watched : m_listeners) {
        const DataValue now = readViewModelValue(*watched.value.value, m_file);
        // Listeners compare the raw view-model value, without any bind's converter. Several
        // changes between two watching calls count as one.
        if (now != watched.last) {
            watched.last = now;
            fired.push_back(watched.listener);
        }
    }
    return fired;
}

const MachineBindings::Slot* MachineBindings::slotOf(const Core* bindable) const {
    // The returned pointer stays valid as long as this object does, because slots are added only
    // in the constructor and never erased.
    auto found = bindable != nullptr ? m_slots.find(bindable) : m_slots.end();
    return found == m_slots.end() ? nullptr : &found->second;
}

// Turns one side of a condition into a value, and returns false when there is none to compare. The
// slot is set only for a view-model comparator, since only those carry change marks. The caller
// must have checked m_file.
bool MachineBindings::operand(const Core* comparator, DataValue& out, const Slot*& slot) const {
    slot = nullptr;
    if (comparator == nullptr) {
        return false;
    }
    if (comparator->is<TransitionPropertyViewModelComparator>()) {
        const auto& links = m_file->dataBindTable().bindableOf;
        auto link = links.find(comparator);
        slot = link != links.end() ? slotOf(link->second) : nullptr;
        // A literal in an unbound property does not count as a view-model value, so the whole
        // condition fails instead of comparing against it.
        if (slot == nullptr || !slot->bound) {
            return false;
        }
        out = slot->value;
        return true;
    }
    if (comparator->is<TransitionPropertyArtboardComparator>()) {
        // The artboard's laid-out size (a nested layout sizes its artboard).
        if (m_artboard == nullptr) {
            return false;
        }
        const float width = m_artboard->width();
        const float height = m_artboard->height();
        // Type 2 is the aspect ratio: 300 by 150 gives 2, and a height of zero gives 0 instead of
        // a division by zero.
        switch (comparator->as<TransitionPropertyArtboardComparator>()->propertyType()) {
            case 0: out = DataValue::ofNumber(width); return true;
            case 1: out = DataValue::ofNumber(height); return true;
            case 2: out = DataValue::ofNumber(height != 0.0f ? width / height : 0.0f); return true;
            default: return false;
        }
    }
    if (comparator->is<TransitionPropertyComponentComparator>()) {
        const auto* component = comparator->as<TransitionPropertyComponentComparator>();
        const Core* object = m_artboard != nullptr ? m_artboard->resolve(component->objectId()) : nullptr;
        if (object == nullptr) {
            return false;
        }
        out = readProperty(*object, static_cast<uint16_t>(component->propertyKey()));
        // readProperty reports unsigned fields as ids, which compareValues can only test for
        // equality. As a number the field can also be ordered.
        if (out.kind == DataValue::Kind::id) {
            out = DataValue::ofNumber(static_cast<float>(out.index));
        }
        return out.kind != DataValue::Kind::none;
    }
    if (comparator->is<TransitionValueNumberComparator>()) {
        out = DataValue::ofNumber(comparator->as<TransitionValueNumberComparator>()->value());
    } else if (comparator->is<TransitionValueBooleanComparator>()) {
        out = DataValue::ofBoolean(comparator->as<TransitionValueBooleanComparator>()->value());
    } else if (comparator->is<TransitionValueStringComparator>()) {
        out = DataValue::ofString(comparator->as<TransitionValueStringComparator>()->value());
    } else if (comparator->is<TransitionValueColorComparator>()) {
        out = DataValue::ofColor(comparator->as<TransitionValueColorComparator>()->value());
    } else if (comparator->is<TransitionValueIdComparator>()) {
        out = DataValue::ofIndex(DataValue::Kind::id, comparator->as<TransitionValueIdComparator>()->value());
    } else if (comparator->is<TransitionValueTriggerComparator>()) {
        out = DataValue::ofIndex(DataValue::Kind::trigger, comparator->as<TransitionValueTriggerComparator>()->value());
    } else {
        return false;
    }
    return true;
}

bool MachineBindings::conditionHolds(const Core& condition, const void* layer) const {
    if (!condition.is<TransitionViewModelCondition>() || m_file == nullptr) {
        return false;
    }
    const auto& table = m_file->dataBindTable().conditionComparators;
    auto found = table.find(&condition);
    // Entry 0 is the left side and entry 1 the right, so a condition with fewer than two never
    // holds.
    if (found == table.end() || found->second.size() < 2) {
        return false;
    }
    const uint32_t op = condition.as<TransitionViewModelCondition>()->opValue();
    DataValue left;
    const Slot* leftSlot = nullptr;
    if (!operand(found->second[0], left, leftSlot)) {
        return false;
    }
    const Core* right = found->second[1];
    const bool isTrigger = left.kind == DataValue::Kind::trigger;
    // This case must come before the right side is read as an operand. A trigger set against a
    // trigger literal asks only whether it fired; the literal's number is never compared.
    if (right->is<TransitionSelfComparator>() || (isTrigger && right->is<TransitionValueTriggerComparator>())) {
        // "Has it changed": a fired trigger not yet spent by this layer, or
        // any other value changed this frame.
        bool changed = false;
        // An artboard or component operand has no slot and so never counts as changed: op 0 then
        // holds and op 1 does not.
        if (leftSlot != nullptr) {
            const bool spent = std::find(leftSlot->consumedBy.begin(), leftSlot->consumedBy.end(), layer) !=
                               leftSlot->consumedBy.end();
            changed = (isTrigger ? leftSlot->fired : leftSlot->changed) && !spent;
        }
        if (isTrigger) {
            return changed; // a trigger holds when it fired, whichever op the file names
        }
        // Once a layer has spent the change, the value looks unchanged to that layer, so op 1
        // stops holding and op 0 starts to.
        return op == 0 ? !changed : op == 1 ? changed : false;
    }
    DataValue rightValue;
    const Slot* rightSlot = nullptr;
    if (!operand(right, rightValue, rightSlot)) {
        return false;
    }
    // When an id meets a number, the id becomes a number so that ordering works: id 3 against 2.5
    // holds for op 5. Two ids stay ids and can only be equal or not.
    if (left.kind == DataValue::Kind::id && rightValue.kind == DataValue::Kind::number) {
        left = DataValue::ofNumber(static_cast<float>(left.index));
    }
    if (rightValue.kind == DataValue::Kind::id && left.kind == DataValue::Kind::number) {
        rightValue = DataValue::ofNumber(static_cast<float>(rightValue.index));
    }
    return compareValues(left, op, rightValue);
}

void MachineBindings::consume(const Core& condition, const void* layer) {
    if (!condition.is<TransitionViewModelCondition>() || m_file == nullptr) {
        return;
    }
    const auto& table = m_file->dataBindTable();
    auto found = table.conditionComparators.find(&condition);
    if (found == table.conditionComparators.end() || found->second.empty()) {
        return;
    }
    // Only the left comparator leads to the slot to spend, the same side whose marks
    // conditionHolds reads.
    auto link = table.bindableOf.find(found->second[0]);
    if (link == table.bindableOf.end()) {
        return;
    }
    auto slot = m_slots.find(link->second);
    if (slot == m_slots.end() || !(slot->second.fired || slot->second.changed)) {
        return;
    }
    // Spent is a mark of the view-model value: every bindable property it
    // feeds (each transition has its own) is spent for the layer at once,
    // so one fire moves a layer one step.
    auto sharesSource = [&](const Slot& other) {
        // Sources are matched by which view-model value they point at, not by content, so two
        // separate values that happen to be equal are not spent together.
        for (const Feed& mine : slot->second.toSlot) {
            for (const Feed& theirs : other.toSlot) {
                if (mine.source.value == theirs.source.value) {
                    return true;
                }
            }
        }
        return false;
    };
    for (auto& entry : m_slots) {
        Slot& other = entry.second;
        // The condition's own slot is known to be marked by now; others need a mark of their own
        // as well as a shared source. A layer may be listed twice, which does no harm because
        // conditionHolds only looks for its presence.
        if (&other == &slot->second || ((other.fired || other.changed) && sharesSource(other))) {
            other.consumedBy.push_back(layer);
        }
    }
}

void MachineBindings::runViewModelChange(const Core& action) {
    if (m_file == nullptr) {
        return;
    }
    const auto& links = m_file->dataBindTable().bindableOf;
    auto link = links.find(&action);
    if (link == links.end()) {
        return;
    }
    auto found = m_slots.find(link->second);
    if (found == m_slots.end()) {
        return;
    }
    Slot& slot = found->second;
    // A property that only writes back still holds its literal, while a two-way one holds the
    // value last pulled in. Without a write-back feed the action does nothing.
    for (Feed& feed : slot.toSource) {
        ConverterScope scope{m_file, m_context.get(), &feed.states, 0.0f, 0};
        // The write sets no marks here. Slots fed by the same view-model value notice it at the
        // next update.
        writeViewModelValue(*feed.source.value, convertReverse(feed.converter, slot.value, scope), m_file);
    }
}

std::optional<float> MachineBindings::numberOf(const Core& consumer) const {
    if (m_file == nullptr) {
        return std::nullopt;
    }
    const auto& links = m_file->dataBindTable().bindableOf;
    auto link = links.find(&consumer);
    const Slot* slot = link != links.end() ? slotOf(link->second) : nullptr;
    // Unlike operand, this accepts an unbound slot, so a literal number in the file is returned
    // too.
    if (slot == nullptr || slot->value.kind != DataValue::Kind::number) {
        return std::nullopt;
    }
    return slot->value.number;
}

void MachineBindings::endFrame() {
    // Values and listener baselines stay; only the marks go. They must be cleared after the last
    // layer has been evaluated, or a change would still look new in the next frame.
    for (auto& entry : m_slots) {
        entry.second.changed = false;
        entry.second.fired = false;
        entry.second.consumedBy.clear();
    }
}

} // namespace rive

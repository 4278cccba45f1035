#pragma once

#include "data_bind/data_converter.hpp"
#include "rive/data_bind/data_value.hpp"
#include "rive/viewmodel/data_context.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rive {

class ArtboardInstance;
class Core;
class DataBind;
class File;
class StateMachine;
class StateMachineInstance;
class StateMachineListener;

// The view-model side of one state-machine instance: the values of its
// bindable properties (fed from the view model, read by view-model
// conditions, written back by view-model change actions) and its listeners
// that fire when a view-model value changes.
class MachineBindings {
public:
    MachineBindings(const StateMachine& machine, ArtboardInstance* artboard, std::shared_ptr<DataContext> context,
                    const File* file);

    // Reads the bound values; returns the listeners whose view-model value
    // changed since the last call (none, and none spent, without
    // watchListeners).
    std::vector<const StateMachineListener*> update(float elapsedSeconds, bool watchListeners = true);
    // Whether a view-model condition holds for a layer.
    bool conditionHolds(const Core& condition, const void* layer) const;
    // The view-model triggers a taken transition waited for are spent for
    // that layer.
    void consume(const Core& condition, const void* layer);
    // Writes the action's bindable value into the view model.
    void runViewModelChange(const Core& action);
    // The number the consumer's bindable property holds (none when it has
    // no bindable property or that holds another kind).
    std::optional<float> numberOf(const Core& consumer) const;
    // Clears the per-frame marks (fired triggers, changed values).
    void endFrame();

private:
    struct Feed {
        const DataBind* bind = nullptr;
        DataContextValue source;
        const Core* converter = nullptr;
        std::unordered_map<const Core*, InterpolatorState> states;
    };
    struct Slot {
        DataValue value;
        bool bound = false;   // some view-model value feeds it
        bool changed = false; // this frame
        bool fired = false;   // a trigger fired this frame
        std::vector<const void*> consumedBy;
        std::vector<Feed> toSlot;
        std::vector<Feed> toSource;
    };
    struct WatchedListener {
        const StateMachineListener* listener = nullptr;
        DataContextValue value;
        DataValue last;
    };

    const Slot* slotOf(const Core* bindable) const;
    bool operand(const Core* comparator, DataValue& out, const Slot*& slot) const;

    ArtboardInstance* m_artboard;
    std::shared_ptr<DataContext> m_context;
    const File* m_file;
    std::unordered_map<const Core*, Slot> m_slots;
    std::vector<WatchedListener> m_listeners;
};

} // namespace rive

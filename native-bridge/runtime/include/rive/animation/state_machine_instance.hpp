#pragma once

#include "rive/animation/keyed_callback_reporter.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_input_instance.hpp"
#include "rive/math/vec2d.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/refcnt.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rive {

class ArtboardInstance;
class Component;
class Event;
class LayerState;
class ListenerGroup;
class ScrollBarConstraint;
class ScrollConstraint;
class MachineBindings;
class DataContext;
class NestedArtboard;
class StateMachineLayerInstance;
class ViewModelInstance;

// One event reported by a machine: the event object of its artboard and the
// animation time since it fired.
struct EventReport {
    Event* event = nullptr;
    float secondsDelay = 0.0f;
};

enum class HitResult { none = 0, hit = 1, hitOpaque = 2 };

// Answers whether a point (artboard world space) is over a component that a
// pointer listener targets. The default tests the artboard's own box, and
// shapes and layouts with Artboard::hitTest(component, x, y) where the
// artboard has it.
using ComponentHitTest = std::function<bool(const Component& target, float x, float y)>;

// One running copy of a StateMachine bound to one artboard instance.
class StateMachineInstance : public KeyedCallbackReporter {
public:
    StateMachineInstance(const StateMachine* machine, ArtboardInstance* instance);
    ~StateMachineInstance() override;
    StateMachineInstance(const StateMachineInstance&) = delete;
    StateMachineInstance& operator=(const StateMachineInstance&) = delete;

    const StateMachine* stateMachine() const { return m_machine; }
    ArtboardInstance* artboard() const { return m_artboard; }
    const std::string& name() const { return m_machine->name(); }

    // Inputs, parallel to the definition's (null for empty slots).
    size_t inputCount() const { return m_inputs.size(); }
    SMIInput* input(size_t index) const { return index < m_inputs.size() ? m_inputs[index].get() : nullptr; }
    // First input of that kind with the name, or null.
    SMIBool* getBool(const std::string& name) const;
    SMINumber* getNumber(const std::string& name) const;
    SMITrigger* getTrigger(const std::string& name) const;

    // One advance step of every layer; newFrame also processes the events
    // reported since the last frame. True while anything keeps going.
    bool advance(float seconds, bool newFrame = true);
    // The per-frame entry: advance, artboard advance and the settle loop.
    bool advanceAndApply(float seconds);
    // The host's step: advanceAndApply, or for a machine that settles
    // stepwise, one advance that is not a new frame for the machine, then up
    // to five passes of update, state change and artboard advance while
    // anything still changes.
    void advanceAndSettle(float seconds);
    // Machines with an empty listener slot, or a listener with an empty input
    // type, settle stepwise; chosen when the instance is made.
    bool settlesStepwise() const { return m_settlesStepwise; }
    void settlesStepwise(bool stepwise) { m_settlesStepwise = stepwise; }
    // One state-change attempt per layer; true when any layer changed.
    bool tryChangeState();
    // Clears the values that live for one frame.
    void reset();
    // Every layer back to its entry state.
    void resetState();
    // Asks for another advance (inputs changed, listeners ran).
    void markNeedsAdvance() { m_needsAdvance = true; }
    bool needsAdvance() const { return m_needsAdvance; }

    // The current states of the layers that changed state during the last
    // new-frame advance (and its settling), in layer order.
    size_t stateChangedCount() const;
    const LayerState* stateChangedByIndex(size_t index) const;
    // Host-facing name of a state: its animation's name for an animation
    // state (empty when it plays none), "exit", "entry" or "any" for those
    // states, "unknown" for blend states.
    std::string stateName(const LayerState* state) const;

    // Reported events visible to the host.
    size_t reportedEventCount() const { return m_keptEvents.size() + m_pendingEvents.size(); }
    EventReport reportedEventAt(size_t index) const;
    void reportEvent(Event* event, float secondsDelay = 0.0f);

    // Pointer events at artboard frame coordinates, pointer id as given.
    HitResult pointerDown(float x, float y, int pointerId = 0);
    HitResult pointerMove(float x, float y, float timeStamp = 0.0f, int pointerId = 0);
    HitResult pointerUp(float x, float y, int pointerId = 0);
    HitResult pointerExit(float x, float y, int pointerId = 0);
    // Whether any pointer target is under the point, without side effects.
    bool hitTest(float x, float y) const;
    void hitTester(ComponentHitTest test) { m_hitTest = std::move(test); }

    // View-model binding: the instance stays alive while bound.
    void bindViewModelInstance(rcp<ViewModelInstance> instance);
    const rcp<ViewModelInstance>& viewModelInstance() const { return m_viewModel; }
    void clearDataContext();

    // View-model conditions and the triggers a taken transition spends
    // (see data_bind/machine_bindings.cpp).
    bool viewModelConditionHolds(const Core& condition, const void* layer) const;
    void consumeViewModelCondition(const Core& condition, const void* layer);
    // Focus: focus actions move it, focus conditions test it
    // (state_machine_focus.cpp). Returns false for other actions.
    bool runFocusAction(const Core& action);
    bool focusConditionHolds(const Core& condition) const;
    // The number held by the bindable property a record reads (a view-model
    // blend state's blend value, a direct blend's mix); none when there is
    // none.
    std::optional<float> boundNumber(const Core& consumer) const;

    // Timeline callbacks of the animations the states play.
    void reportKeyedCallback(uint32_t objectId, uint32_t propertyKey, float elapsedSeconds) override;

    // Used by layers and listeners.
    void runActions(const std::vector<Core*>& actions, bool isStart);
    void runListenerAction(const Core& action, float x, float y, float previousX, float previousY);
    // Events a nested artboard's machine processed, offered to this machine's
    // event listeners that target that nested artboard.
    void nestedEventsReported(const NestedArtboard* host, const std::vector<EventReport>& batch);
    // The nested artboard that plays this machine (set when it builds its
    // players); its events go on to the machine that host reports to.
    void hostedBy(const NestedArtboard* host) { m_host = host; }

private:
    enum class PointerKind { down, up, move, exit };
    // Drags scrolls, then runs the listeners; nested machines get events
    // this way too.
    HitResult processPointer(PointerKind kind, float x, float y, int pointerId);
    HitResult processListeners(PointerKind kind, float x, float y, int pointerId);
    void processReportedEvents();
    void buildHitTargets();
    bool targetContains(const Component& target, float x, float y) const;
    void toArtboardSpace(float& x, float& y) const;
    // Makes (or stops making) this machine the receiver of the events of the
    // machines its artboard's nested artboards play, now or after a swap.
    void linkNestedMachines(bool link);
    // Where processed events bubble to: the receiver of the hosting nested
    // artboard, or null.
    StateMachineInstance* parentMachine() const;
    // The nested machine input behind the NestedInput with this artboard id.
    SMIInput* nestedInput(uint32_t id) const;
    // (Re)builds the view-model side when the artboard's context changed,
    // then reads the bound values and runs view-model listeners.
    void updateBindings(float seconds);

    const StateMachine* m_machine;
    ArtboardInstance* m_artboard;
    std::vector<std::unique_ptr<SMIInput>> m_inputs;
    std::vector<std::unique_ptr<StateMachineLayerInstance>> m_layers;
    std::vector<std::unique_ptr<ListenerGroup>> m_listenerGroups;
    struct HitTarget {
        Component* component = nullptr;
        bool opaque = false;
        // A nested artboard: events go on to the machines it plays.
        bool nested = false;
        std::vector<ListenerGroup*> groups;
    };
    HitResult forwardToNested(const HitTarget& target, PointerKind kind, float x, float y, int pointerId);
    // A component list's items, top-most first (state_machine_list_pointer.cpp).
    HitResult forwardToListItems(const HitTarget& target, PointerKind kind, float x, float y, int pointerId);
    void sortHitTargets();
    std::vector<HitTarget> m_hitTargets;
    // Scrolls and scroll bars that pointers drag, innermost first
    // (state_machine_scroll_pointer.cpp). A drag that moves content reports
    // a hit.
    struct ScrollGrip {
        ScrollConstraint* scroll = nullptr;
        const ScrollBarConstraint* bar = nullptr; // null: the scroll's viewport
        Component* area = nullptr;                // the viewport, or the bar's thumb
        bool pressed = false;
        Vec2D pressPoint;    // in the viewport's space, or the track's for a bar
        float pressFraction = 0.0f; // a bar's scroll position at the press
    };
    void buildScrollGrips();
    HitResult dragScrolls(PointerKind kind, float x, float y, float seconds);
    std::vector<ScrollGrip> m_scrollGrips;
    float m_pointerSeconds = 0.0f; // time of the last pointer move
    std::vector<EventReport> m_pendingEvents;
    std::vector<EventReport> m_keptEvents;
    rcp<ViewModelInstance> m_viewModel;
    const NestedArtboard* m_host = nullptr;
    ComponentHitTest m_hitTest;
    bool m_needsAdvance = false;
    bool m_settlesStepwise = false;
    std::unique_ptr<MachineBindings> m_bindings;
    std::shared_ptr<DataContext> m_bindingsContext;
    const Core* m_focused = nullptr;
};

} // namespace rive

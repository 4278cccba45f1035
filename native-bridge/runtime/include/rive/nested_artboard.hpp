#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/generated/nested_artboard_base.hpp"
#include "rive/refcnt.hpp"

#include <memory>
#include <vector>

namespace rive {

class ArtboardInstance;
class DataContext;
class File;
class NestedInput;
class ViewModelInstance;
struct NestedPlayer;
class SMIInput;
class StateMachineInstance;

// Hosts an instance of another artboard of the file (artboardId = index in the
// file's artboard list). The source object only knows the artboard; every
// instance of the host owns its own nested instance and the machines and
// animations its nested-animation children play on it.
class NestedArtboard : public NestedArtboardBase {
public:
    NestedArtboard();
    ~NestedArtboard() override;

    // The linked source artboard, or null when artboardId does not resolve.
    Artboard* sourceArtboard() const { return m_sourceArtboard; }
    void sourceArtboard(Artboard* artboard) { m_sourceArtboard = artboard; }

    // The hosted instance (index 0: a nested artboard hosts one), or null.
    ArtboardInstance* artboardInstance(int index = 0) const {
        return index == 0 ? m_instance.get() : nullptr;
    }
    // Hosts instance and starts what the nested-animation children play on
    // it, with the stored nested input values pushed into its machines.
    void nest(std::unique_ptr<ArtboardInstance> instance);

    // The machine of the host artboard that hears the events of the machines
    // played here (whichever artboard is hosted), or null.
    StateMachineInstance* eventReceiver() const { return m_eventReceiver; }
    void eventReceiver(StateMachineInstance* machine) { m_eventReceiver = machine; }

    // The players of the nested-animation children, in child order.
    const std::vector<std::unique_ptr<NestedPlayer>>& players() const { return m_players; }
    // One time step of the players and the hosted instance (AdvanceFlag bits;
    // collapsed hosts do nothing). hostOpacity is this host's render opacity
    // now, heldOpacity the one the instance takes when it has nothing of its
    // own to update in this step (for a top-level host, its opacity as of its
    // last update pass). True while anything keeps going.
    bool advanceNested(float seconds, uint32_t flags, bool collapsed, float hostOpacity, float heldOpacity);
    // The input of a nested machine that a NestedBool, NestedNumber or
    // NestedTrigger child of this host stands for, or null.
    SMIInput* nestedInput(const NestedInput& record) const;
    // The size the host's layout gives the hosted instance. The host brings
    // a nested instance up to date only when it had work of its own at its
    // last step (a new solid colour is none); one that had none keeps its
    // size, as drawn and as its machines read it, until its next step.
    void layoutSize(float width, float height);

    // The view-model instance this host keeps for its artboard (a
    // ViewModelInstance child with its values), over the host instance's own
    // value objects so that host binds and keyframes reach it; null when the
    // host has none.
    rcp<ViewModelInstance> ownViewModelInstance(const File* file);
    // The context the hosted artboard gets under a host context (which may
    // be null): the instance dataBindPathIds names, else the own instance,
    // each with the host's context above it; else the host's context.
    std::shared_ptr<DataContext> hostedDataContext(const std::shared_ptr<DataContext>& host, const File* file);

    // The sources of the artboards this host sits in, outermost first (its
    // own artboard's last): a bound artboardId never nests one of them.
    void hostChain(std::vector<const Artboard*> chain) { m_hostChain = std::move(chain); }

protected:
    // A bind that changes artboardId swaps the hosted instance.
    void artboardIdChanged() override;

private:
    void buildPlayers();
    // A ComponentOrigin child (its values may be keyed) sets the hosted
    // instance's origin.
    void applyOriginOverride();
    // Values written to nested inputs (keyframes) since the last step reach
    // the nested machines.
    void pushInputValues(bool force);

    Artboard* m_sourceArtboard = nullptr;
    std::unique_ptr<ArtboardInstance> m_instance;
    // Declared after the instance: players die first.
    std::vector<std::unique_ptr<NestedPlayer>> m_players;
    float m_quantizeTime = 0.0f;
    // The instance had work of its own at its last step (or has not
    // stepped yet): the host's update brings it up to date.
    bool m_instanceCurrent = true;
    // A laid-out size held back until the instance's next step.
    bool m_hasPendingSize = false;
    float m_pendingWidth = 0.0f;
    float m_pendingHeight = 0.0f;
    rcp<ViewModelInstance> m_ownViewModel;
    std::vector<const Artboard*> m_hostChain;
    StateMachineInstance* m_eventReceiver = nullptr;
    bool m_ownViewModelBuilt = false;
};

} // namespace rive

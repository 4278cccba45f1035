#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/generated/nested_artboard_base.hpp"

#include <memory>
#include <vector>

namespace rive {

class ArtboardInstance;
class NestedInput;
struct NestedPlayer;
class SMIInput;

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

    // The players of the nested-animation children, in child order.
    const std::vector<std::unique_ptr<NestedPlayer>>& players() const { return m_players; }
    // One time step of the players and the hosted instance (AdvanceFlag bits;
    // collapsed hosts do nothing). True while anything keeps going.
    bool advanceNested(float seconds, uint32_t flags, bool collapsed);
    // The input of a nested machine that a NestedBool, NestedNumber or
    // NestedTrigger child of this host stands for, or null.
    SMIInput* nestedInput(const NestedInput& record) const;

private:
    void buildPlayers();
    // Values written to nested inputs (keyframes) since the last step reach
    // the nested machines.
    void pushInputValues(bool force);

    Artboard* m_sourceArtboard = nullptr;
    std::unique_ptr<ArtboardInstance> m_instance;
    // Declared after the instance: players die first.
    std::vector<std::unique_ptr<NestedPlayer>> m_players;
    float m_quantizeTime = 0.0f;
};

} // namespace rive

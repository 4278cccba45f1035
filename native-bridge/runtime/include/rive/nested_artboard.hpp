#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/generated/nested_artboard_base.hpp"

#include <memory>

namespace rive {

class ArtboardInstance;

// Hosts an instance of another artboard of the file (artboardId = index in the
// file's artboard list). The source object only knows the artboard; every
// instance of the host owns its own nested instance.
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
    void nest(std::unique_ptr<ArtboardInstance> instance);

private:
    Artboard* m_sourceArtboard = nullptr;
    std::unique_ptr<ArtboardInstance> m_instance;
};

} // namespace rive

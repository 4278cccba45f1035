#include "rive/nested_artboard.hpp"

#include "rive/artboard_instance.hpp"

namespace rive {

NestedArtboard::NestedArtboard() = default;
NestedArtboard::~NestedArtboard() = default;

void NestedArtboard::nest(std::unique_ptr<ArtboardInstance> instance) {
    m_instance = std::move(instance);
    if (m_instance) {
        m_instance->frameOrigin(false);
    }
}

} // namespace rive

#include "rive/artboard.hpp"
#include "rive/component.hpp"

namespace rive {

uint32_t dirtForProperty(uint16_t key) {
    switch (key) {
        // Node x/y (current and older keys), rotation, scale, bone length,
        // root bone position, solo selection.
        case 9: case 10: case 13: case 14: case 15: case 16: case 17: case 89: case 90: case 91: case 296:
            return ComponentDirt::Transform;
        case 18: // opacity
            return ComponentDirt::Opacity;
        // Vertices, parametric sizes and corners, path flags, skin binds,
        // weights, mesh vertices.
        case 20: case 21: case 24: case 25: case 26: case 31: case 32: case 79: case 80: case 81: case 82: case 83:
        case 84: case 85: case 86: case 87: case 123: case 124: case 125: case 126: case 127: case 128: case 161:
        case 162: case 163: case 164: case 770:
            return ComponentDirt::Path;
        // Colours, gradients and stops, stroke settings, visibility, path effects.
        case 33: case 34: case 35: case 37: case 38: case 39: case 40: case 41: case 42: case 46: case 47: case 48:
        case 49: case 50: case 114: case 115: case 116: case 117: case 690: case 691: case 692: case 693:
            return ComponentDirt::Paint;
        case 119: case 120: case 121: // draw targets and rules
            return ComponentDirt::DrawOrder;
        default:
            return ComponentDirt::Other;
    }
}

void Component::addDirt(uint32_t value) {
    if (value == ComponentDirt::None) {
        return;
    }
    m_dirt |= value;
    // The artboard itself is not linked to an owner: it owns its own dirt.
    Artboard* owner = m_artboard != nullptr ? m_artboard : is<Artboard>() ? as<Artboard>() : nullptr;
    if (owner != nullptr) {
        owner->noteComponentDirt();
    }
}

void Component::propertyChanged(uint16_t propertyKey) { addDirt(dirtForProperty(propertyKey)); }

} // namespace rive

// An update pass settles its components in rounds: when an update dirties a
// component earlier in the update order, the walk starts over, and a pass
// gives up after a fixed number of rounds. A text that a layout sizes takes
// two rounds to settle when it is shaped (its new size marks the layout for
// measuring, and the new layout shapes it once more), so a pass that shapes
// enough laid-out text leaves the components after the text that used the
// last round as they were: not moved, not reshaped, and on the first pass of
// an artboard not drawn at all, until the next pass.
#include "artboard/artboard_scene.hpp"

#include "rive/container_component.hpp"

namespace rive {

namespace {
constexpr int kRoundsPerPass = 100;
constexpr int kRoundsPerLaidOutText = 2;
} // namespace

void ArtboardScene::buildUpdateOrder() {
    m_updateOrder.clear();
    m_heldBack.assign(m_objects.size(), 0);
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        m_updateOrder.push_back(id);
        Core* object = m_objects[id];
        if (object == nullptr || !object->is<ContainerComponent>()) {
            continue;
        }
        // Pushed in file order, so the last child comes out first.
        for (Component* child : object->as<ContainerComponent>()->children()) {
            const uint32_t childId = idOf(child);
            if (childId != static_cast<uint32_t>(-1) && childId != 0) {
                pending.push_back(childId);
            }
        }
    }
}

void ArtboardScene::holdBackPastLastRound() {
    if (m_layout == nullptr || m_texts.size() * kRoundsPerLaidOutText < static_cast<size_t>(kRoundsPerPass)) {
        return;
    }
    std::vector<uint8_t> shaping(m_objects.size(), 0);
    for (uint32_t id : laidOutTextsToShape()) {
        shaping[id] = 1;
    }
    int rounds = 0;
    size_t last = 0;
    for (; last < m_updateOrder.size() && rounds < kRoundsPerPass; ++last) {
        if (shaping[m_updateOrder[last]] != 0) {
            rounds += kRoundsPerLaidOutText;
        }
    }
    if (rounds < kRoundsPerPass) {
        return;
    }
    // The text that used the last round settles with what it holds.
    const Core* text = m_objects[m_updateOrder[last - 1]];
    while (last < m_updateOrder.size()) {
        const Component* at = m_objects[m_updateOrder[last]]->as<Component>();
        while (at != nullptr && at != text) {
            at = at->parent();
        }
        if (at == nullptr) {
            break;
        }
        ++last;
    }
    for (; last < m_updateOrder.size(); ++last) {
        m_heldBack[m_updateOrder[last]] = 1;
        m_anyHeldBack = true;
    }
}

void ArtboardScene::releaseHeldBack() {
    for (size_t id = 0; id < m_heldBack.size(); ++id) {
        if (m_heldBack[id] != 0) {
            m_changed[id] = 1;
            m_heldBack[id] = 0;
        }
    }
    m_anyHeldBack = false;
}

} // namespace rive

#pragma once

namespace rive {

class StateMachineListener;

// The pointer state of one listener: hover, click phase and the position
// seen at the previous event.
class ListenerGroup {
public:
    enum class Phase { idle, down, clicked };

    explicit ListenerGroup(const StateMachineListener* listener) : m_listener(listener) {}
    const StateMachineListener* listener() const { return m_listener; }

    // Start of a pointer event: the last hover becomes the previous one.
    void beginEvent() {
        consumed = false;
        previousHovered = hovered;
        hovered = false;
        if (phase == Phase::clicked) {
            phase = Phase::idle;
        }
    }
    void release() {
        hovered = previousHovered = false;
        phase = Phase::idle;
    }

    bool consumed = false;
    bool hovered = false;
    bool previousHovered = false;
    Phase phase = Phase::idle;
    float previousX = 0.0f;
    float previousY = 0.0f;

private:
    const StateMachineListener* m_listener;
};

} // namespace rive

#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rive {

class StateMachineListener;

// The pointer state of one listener: per pointer id, hover, click phase and
// the position seen at that pointer's previous event. A press of one pointer
// is no click for another, and a pointer never seen before starts idle and
// outside.
class ListenerGroup {
public:
    enum class Phase { idle, down, clicked };

    struct Pointer {
        int id = 0;
        bool hovered = false;
        bool previousHovered = false;
        Phase phase = Phase::idle;
        float previousX = 0.0f;
        float previousY = 0.0f;
        uint64_t lastUse = 0;
    };

    explicit ListenerGroup(const StateMachineListener* listener) : m_listener(listener) {}
    const StateMachineListener* listener() const { return m_listener; }

    // Start of a pointer event: that pointer's last hover becomes its
    // previous one.
    Pointer& beginEvent(int id) {
        consumed = false;
        Pointer& at = pointer(id);
        at.previousHovered = at.hovered;
        at.hovered = false;
        if (at.phase == Phase::clicked) {
            at.phase = Phase::idle;
        }
        return at;
    }
    // The state of the pointer of the current event.
    Pointer& current() { return m_pointers[m_current]; }
    // The pointer left: its state goes.
    void release(int id) {
        m_pointers.erase(std::remove_if(m_pointers.begin(), m_pointers.end(),
                                        [id](const Pointer& at) { return at.id == id; }),
                         m_pointers.end());
        m_current = 0;
    }
    // Drags and scrolls end every click in progress.
    void cancelClicks() {
        for (Pointer& at : m_pointers) {
            at.phase = Phase::idle;
        }
    }

    bool consumed = false;

private:
    // A host can send any id: past this many pointers the one unused longest
    // is forgotten, so the state stays small.
    static constexpr size_t kMaxPointers = 16;

    Pointer& pointer(int id) {
        ++m_clock;
        for (size_t i = 0; i < m_pointers.size(); ++i) {
            if (m_pointers[i].id == id) {
                m_current = i;
                m_pointers[i].lastUse = m_clock;
                return m_pointers[i];
            }
        }
        if (m_pointers.size() >= kMaxPointers) {
            auto oldest = std::min_element(m_pointers.begin(), m_pointers.end(),
                                           [](const Pointer& a, const Pointer& b) { return a.lastUse < b.lastUse; });
            *oldest = Pointer{};
            oldest->id = id;
            oldest->lastUse = m_clock;
            m_current = static_cast<size_t>(oldest - m_pointers.begin());
            return *oldest;
        }
        Pointer fresh;
        fresh.id = id;
        fresh.lastUse = m_clock;
        m_pointers.push_back(fresh);
        m_current = m_pointers.size() - 1;
        return m_pointers.back();
    }

    const StateMachineListener* m_listener;
    std::vector<Pointer> m_pointers;
    size_t m_current = 0;
    uint64_t m_clock = 0;
};

} // namespace rive

#include "handles/handle_registry.hpp"

#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace kelvara::bridge {

namespace {

struct Slot {
    HandleKind kind;
    bool inUse = false;
    // Being destroyed: no new call may hold it.
    bool retiring = false;
};

struct Registry {
    std::mutex mutex;
    // Signalled whenever a call lets go of a handle.
    std::condition_variable released;
    // Node-based, so a slot stays put while others come and go.
    std::unordered_map<std::uintptr_t, Slot> slots;

    Slot* live(HandleKind kind, std::uintptr_t key) {
        auto found = slots.find(key);
        if (found == slots.end() || found->second.kind != kind || found->second.retiring)
            return nullptr;
        return &found->second;
    }
};

// Never destroyed: entry points may still run while static objects die.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

std::uintptr_t key(std::int64_t handle) { return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(handle)); }

} // namespace

void registerHandle(HandleKind kind, const void* object) {
    if (object == nullptr)
        return;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.slots.insert_or_assign(reinterpret_cast<std::uintptr_t>(object), Slot{kind});
}

bool isLiveHandle(HandleKind kind, std::int64_t handle) {
    if (handle == 0)
        return false;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.live(kind, key(handle)) != nullptr;
}

bool retireHandle(HandleKind kind, std::int64_t handle) {
    if (handle == 0)
        return false;
    Registry& live = registry();
    std::unique_lock<std::mutex> lock(live.mutex);
    Slot* slot = live.live(kind, key(handle));
    if (slot == nullptr)
        return false;
    slot->retiring = true;
    live.released.wait(lock, [slot] { return !slot->inUse; });
    live.slots.erase(key(handle));
    return true;
}

HandleLease::HandleLease(HandleKind kind, std::int64_t handle) {
    if (handle == 0)
        return;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    Slot* slot = live.live(kind, key(handle));
    if (slot == nullptr)
        return;
    if (slot->inUse) {
        m_state = State::busy;
        return;
    }
    slot->inUse = true;
    m_key = key(handle);
    m_state = State::held;
}

HandleLease::~HandleLease() {
    if (m_state != State::held)
        return;
    Registry& live = registry();
    {
        std::lock_guard<std::mutex> lock(live.mutex);
        // A retiring slot is still there: retireHandle erases it only after this.
        auto found = live.slots.find(m_key);
        if (found != live.slots.end())
            found->second.inUse = false;
    }
    live.released.notify_all();
}

} // namespace kelvara::bridge

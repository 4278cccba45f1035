#include "handles/handle_registry.hpp"

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace kelvara::bridge {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_set<std::uintptr_t> contexts;
    std::unordered_set<std::uintptr_t> files;

    std::unordered_set<std::uintptr_t>& of(HandleKind kind) { return kind == HandleKind::context ? contexts : files; }
};

// Never destroyed: entry points may still run while static objects die.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

std::uintptr_t key(jlong handle) { return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(handle)); }

} // namespace

void registerHandle(HandleKind kind, const void* object) {
    if (object == nullptr)
        return;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.of(kind).insert(reinterpret_cast<std::uintptr_t>(object));
}

bool isLiveHandle(HandleKind kind, jlong handle) {
    if (handle == 0)
        return false;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.of(kind).count(key(handle)) != 0;
}

bool unregisterHandle(HandleKind kind, jlong handle) {
    if (handle == 0)
        return false;
    Registry& live = registry();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.of(kind).erase(key(handle)) != 0;
}

} // namespace kelvara::bridge

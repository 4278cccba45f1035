#pragma once

#include <cstdint>

// The handles the library has handed out and not yet freed, by kind, and
// which of them a call is using. A handle that is not live (already
// destroyed, never made, or of the other kind) is answered as handle 0 is,
// instead of being followed into freed or foreign memory. A live handle is
// used by one call at a time: a second call while one runs finds it busy and
// must change nothing, and destroying it waits for the running call.

namespace kelvara::bridge {

enum class HandleKind { context, file };

// Records a handle just made; null is ignored.
void registerHandle(HandleKind kind, const void* object);

// True when the handle is live for that kind.
bool isLiveHandle(HandleKind kind, std::int64_t handle);

// Forgets a live handle, after the call using it (if any) has ended; true
// when it was live, so that the caller frees it exactly once. From the moment
// it starts waiting, new calls find the handle not live.
bool retireHandle(HandleKind kind, std::int64_t handle);

// One call's hold on a handle, for the length of the call.
class HandleLease {
public:
    enum class State { absent, busy, held };

    HandleLease(HandleKind kind, std::int64_t handle);
    ~HandleLease();
    HandleLease(const HandleLease&) = delete;
    HandleLease& operator=(const HandleLease&) = delete;

    State state() const { return m_state; }
    bool busy() const { return m_state == State::busy; }

    // The object when held, else null (the call then answers as for handle 0).
    template <typename T> T* as() const {
        return m_state == State::held ? reinterpret_cast<T*>(m_key) : nullptr;
    }

private:
    std::uintptr_t m_key = 0;
    State m_state = State::absent;
};

} // namespace kelvara::bridge

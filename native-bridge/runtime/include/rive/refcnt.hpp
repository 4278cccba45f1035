/*
 * Shared ownership with the count stored inside the object. make_rcp adopts the reference a new
 * object is born with, copies of an rcp add one, moves hand theirs over, and each rcp gives its
 * reference back when destroyed. The unref that takes the count to zero deletes the object.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace rive {

// Intrusive, atomic reference count. Objects start with one reference, which
// the first rcp adopts.
template <typename T> class RefCnt {
public:
    RefCnt() = default;
    RefCnt(const RefCnt&) = delete;
    RefCnt& operator=(const RefCnt&) = delete;

    // Relaxed is enough, because the caller already holds a reference that keeps the object alive.
    void ref() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void unref() const {
        // fetch_sub returns the count before the subtraction, so 1 means this was the last
        // reference. The acquire-release order makes writes by other former owners visible before
        // the delete.
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete static_cast<const T*>(this);
        }
    }
    int32_t debugRefCount() const { return m_refCount.load(); }

protected:
    // Protected, so nobody can delete through RefCnt; unref deletes as T, which needs a virtual
    // destructor if classes derive from it.
    ~RefCnt() = default;

private:
    mutable std::atomic<int32_t> m_refCount{1};
};

// Shared owner of a RefCnt object.
template <typename T> class rcp {
public:
    rcp() = default;
    rcp(std::nullptr_t) {}
    // Adopts the reference the caller holds.
    explicit rcp(T* ptr) : m_ptr(ptr) {}
    rcp(const rcp& other) : m_ptr(other.m_ptr) {
        if (m_ptr) {
            m_ptr->ref();
        }
    }
    rcp(rcp&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <typename U> rcp(const rcp<U>& other) : m_ptr(other.get()) {
        if (m_ptr) {
            m_ptr->ref();
        }
    }
    template <typename U> rcp(rcp<U>&& other) noexcept : m_ptr(other.release()) {}
    ~rcp() {
        if (m_ptr) {
            m_ptr->unref();
        }
    }
    // The by-value parameter serves copies and moves alike; the old pointer leaves with it and is
    // unreferenced on return, which also keeps self-assignment sound.
    rcp& operator=(rcp other) noexcept {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    // Gives the reference to the caller without unreferencing, who must adopt it or call unref.
    T* release() { return std::exchange(m_ptr, nullptr); }
    void reset() { rcp().swap(*this); }
    void swap(rcp& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const rcp& a, const rcp& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator!=(const rcp& a, const rcp& b) { return a.m_ptr != b.m_ptr; }
    friend bool operator==(const rcp& a, std::nullptr_t) { return a.m_ptr == nullptr; }
    friend bool operator!=(const rcp& a, std::nullptr_t) { return a.m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

template <typename T, typename... Args> rcp<T> make_rcp(Args&&... args) {
    return rcp<T>(new T(std::forward<Args>(args)...));
}

// Takes a new reference to an object already owned elsewhere.
template <typename T> rcp<T> ref_rcp(T* ptr) {
    if (ptr) {
        ptr->ref();
    }
    return rcp<T>(ptr);
}

} // namespace rive

#pragma once

#include <CoreFoundation/CoreFoundation.h>

namespace rive {

// Holds one reference to a CoreFoundation or CoreGraphics object (the
// Create and Copy results) and releases it; null is allowed.
template <typename T> class CFRef {
public:
    CFRef() = default;
    explicit CFRef(T object) : m_object(object) {}
    ~CFRef() { reset(); }
    CFRef(CFRef&& other) noexcept : m_object(other.release()) {}
    CFRef& operator=(CFRef&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = other.release();
        }
        return *this;
    }
    CFRef(const CFRef&) = delete;
    CFRef& operator=(const CFRef&) = delete;

    T get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    T release() {
        T object = m_object;
        m_object = nullptr;
        return object;
    }
    void reset() {
        // CFRelease must not be given null.
        if (m_object != nullptr) {
            CFRelease(m_object);
            m_object = nullptr;
        }
    }

private:
    T m_object = nullptr;
};

} // namespace rive

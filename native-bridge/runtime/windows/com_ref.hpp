/*
 * Smart pointer that pairs AddRef and Release for COM objects: copies add a reference, destruction
 * drops it.
 */
#pragma once

#include <unknwn.h>

#include <utility>

namespace rive {

// Owns one reference to a COM object.
template <typename T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef& other) : m_object(other.m_object) {
        if (m_object != nullptr) {
            m_object->AddRef();
        }
    }
    ComRef& operator=(const ComRef& other) {
        // Copying before the swap makes self-assignment harmless; the old object is released when
        // copy goes out of scope.
        ComRef copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }

    void reset() {
        if (m_object != nullptr) {
            m_object->Release();
            m_object = nullptr;
        }
    }
    T** put() {
        // The callee overwrites the pointer, so the held reference is dropped first or it would
        // leak.
        reset();
        return &m_object;
    }
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace rive

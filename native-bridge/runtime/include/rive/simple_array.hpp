/*
 * Wraps a std::vector so that callers can read, overwrite and iterate the elements but not grow or
 * shrink the array in place.
 */
#pragma once

#include "rive/span.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rive {

// Owned, fixed-size array of elements.
template <typename T> class SimpleArray {
public:
    SimpleArray() = default;
    // Value-initialises the elements, so an array of numbers starts as zeros.
    explicit SimpleArray(size_t size) : m_items(size) {}
    SimpleArray(const T* data, size_t size) : m_items(data, data + size) {}
    SimpleArray(std::vector<T> items) : m_items(std::move(items)) {}

    T* data() { return m_items.data(); }
    const T* data() const { return m_items.data(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    // The index is not checked; it must be below size().
    T& operator[](size_t index) { return m_items[index]; }
    const T& operator[](size_t index) const { return m_items[index]; }
    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_items.size(); }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_items.size(); }
    // The view borrows this array's storage, so it must not outlive the array or a release() of
    // it.
    operator Span<const T>() const { return Span<const T>(m_items.data(), m_items.size()); }

    // Moves the elements out, leaving this array empty.
    std::vector<T> release() { return std::move(m_items); }

private:
    std::vector<T> m_items;
};

} // namespace rive

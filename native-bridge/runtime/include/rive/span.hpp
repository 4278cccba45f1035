/*
 * Passes a pointer and a count around as one value, converting from containers or other spans
 * without copying elements, so the storage must outlive the view.
 */
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace rive {

// Non-owning view of contiguous elements.
template <typename T> class Span {
public:
    constexpr Span() = default;
    constexpr Span(T* data, size_t size) : m_data(data), m_size(size) {}
    // Comparing array pointers admits added const but not derived to base, whose element stride
    // could differ.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U (*)[], T (*)[]>>>
    constexpr Span(const Span<U>& other) : m_data(other.data()), m_size(other.size()) {}
    template <typename C, typename = decltype(std::declval<C&>().data())>
    constexpr Span(C& container) : m_data(container.data()), m_size(container.size()) {}

    constexpr T* data() const { return m_data; }
    constexpr size_t size() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }
    constexpr size_t count() const { return m_size; }
    constexpr T& operator[](size_t index) const {
        assert(index < m_size);
        return m_data[index];
    }
    constexpr T* begin() const { return m_data; }
    constexpr T* end() const { return m_data + m_size; }
    constexpr Span subset(size_t offset, size_t count) const {
        // Testing count against what remains after offset avoids the wrap-around that offset +
        // count could have.
        assert(offset <= m_size && count <= m_size - offset);
        return Span(m_data + offset, count);
    }

private:
    T* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace rive

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorlin::rive_preview {

// A text as the inside of a JSON string: quote, backslash, tab, newline and
// carriage return as their short escapes, other control characters (U+0000
// given as the byte 00 or as C0 80 too) as \u00XX; well-formed UTF-8 and
// modified UTF-8 pass as modified UTF-8, and every other byte becomes U+FFFD.
std::string escapeJson(std::string_view text);

// How a document spells a floating-point value that is not finite (NaN or an
// infinity), which JSON has no number for: each report's schema decides.
enum class NonFiniteNumber { null, zero };

// Compact JSON (no whitespace) written front to back. The writer places the
// commas and quotes; a member is key() then one value or container. Numbers
// are written as printf's %g with the document's significant digits,
// whatever the process locale.
class JsonStream {
public:
    explicit JsonStream(NonFiniteNumber nonFinite, int significantDigits = 6);

    JsonStream& beginObject();
    JsonStream& endObject();
    JsonStream& beginArray();
    JsonStream& endArray();

    // The name of the next member of the open object.
    JsonStream& key(std::string_view name);

    JsonStream& value(std::string_view text);
    JsonStream& value(const std::string& text) { return value(std::string_view(text)); }
    JsonStream& value(const char* text) { return value(std::string_view(text)); }
    JsonStream& value(bool flag);
    JsonStream& value(double number);
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonStream& value(T number) {
        if constexpr (std::is_signed_v<T>)
            return signedValue(static_cast<long long>(number));
        else
            return unsignedValue(static_cast<unsigned long long>(number));
    }
    JsonStream& null();
    // A value that is already JSON text, written as it is.
    JsonStream& raw(std::string_view json);

    template <typename T> JsonStream& member(std::string_view name, const T& v) { return key(name).value(v); }

    const std::string& text() const { return m_out; }
    std::string take() { return std::move(m_out); }
    std::size_t size() const { return m_out.size(); }

private:
    JsonStream& signedValue(long long number);
    JsonStream& unsignedValue(unsigned long long number);
    // The comma before a value, unless it is the first in its container or follows its key.
    void separate();

    std::string m_out;
    std::vector<bool> m_empty; // one per open container: nothing written in it yet
    bool m_afterKey = false;
    NonFiniteNumber m_nonFinite;
    int m_digits;
};

} // namespace quorlin::rive_preview

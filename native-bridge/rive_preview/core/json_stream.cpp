#include "rive_preview/core/json_stream.hpp"

#include "rive_preview/core/modified_utf8.hpp"

#include <charconv>
#include <cmath>

namespace quorlin::rive_preview {

// Named escapes for tab, newline, carriage return, quote and backslash; every
// other control character (U+0000 included) as \u00XX, so the text is always
// valid JSON. Other text passes as valid modified UTF-8: a byte that is no
// part of a well-formed character becomes U+FFFD, so the JVM reads the
// string whole.
std::string escapeJson(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    const std::string valid = toModifiedUtf8(std::string(text));
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte == 0xC0) {
                    // The only C0 left is modified UTF-8's U+0000 (C0 80).
                    out += "\\u0000";
                    ++i;
                } else if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
                break;
        }
    }
    return out;
}

namespace {

// Keys and most texts are plain printable ASCII: appended as they are,
// without the escaper's copies.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
            out += escapeJson(text);
            return;
        }
    }
    out += text;
}

} // namespace

JsonStream::JsonStream(NonFiniteNumber nonFinite, int significantDigits)
    : m_nonFinite(nonFinite), m_digits(significantDigits) {}

void JsonStream::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_empty.empty()) {
        if (!m_empty.back())
            m_out += ',';
        m_empty.back() = false;
    }
}

JsonStream& JsonStream::beginObject() {
    separate();
    m_out += '{';
    m_empty.push_back(true);
    return *this;
}

JsonStream& JsonStream::endObject() {
    m_out += '}';
    m_empty.pop_back();
    return *this;
}

JsonStream& JsonStream::beginArray() {
    separate();
    m_out += '[';
    m_empty.push_back(true);
    return *this;
}

JsonStream& JsonStream::endArray() {
    m_out += ']';
    m_empty.pop_back();
    return *this;
}

JsonStream& JsonStream::key(std::string_view name) {
    separate();
    m_out += '"';
    appendEscaped(m_out, name);
    m_out += "\":";
    m_afterKey = true;
    return *this;
}

JsonStream& JsonStream::value(std::string_view text) {
    separate();
    m_out += '"';
    appendEscaped(m_out, text);
    m_out += '"';
    return *this;
}

JsonStream& JsonStream::value(bool flag) {
    separate();
    m_out += flag ? "true" : "false";
    return *this;
}

JsonStream& JsonStream::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        m_out += m_nonFinite == NonFiniteNumber::null ? "null" : "0";
        return *this;
    }
    char buffer[64];
    const auto made = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, m_digits);
    m_out.append(buffer, made.ptr);
    return *this;
}

JsonStream& JsonStream::signedValue(long long number) {
    separate();
    char buffer[24];
    m_out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
    return *this;
}

JsonStream& JsonStream::unsignedValue(unsigned long long number) {
    separate();
    char buffer[24];
    m_out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
    return *this;
}

JsonStream& JsonStream::null() {
    separate();
    m_out += "null";
    return *this;
}

JsonStream& JsonStream::raw(std::string_view json) {
    separate();
    m_out += json;
    return *this;
}

} // namespace quorlin::rive_preview

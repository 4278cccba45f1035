/*
 * Reads JSON by recursive descent into a ReferenceJson tree. parseReferenceJson() clears the
 * result and runs a Parser, whose methods share one position in the text and return false up the
 * call chain at the first error. Reading the tree is forgiving: a lookup that finds nothing gives
 * a shared null value, so lookups can be chained without checks between them.
 */
#include "support/reference_json.hpp"

#include <cstdlib>

namespace kelvara::test {

namespace {
// One static object, so that the lookups can return a reference that stays valid when there is
// nothing to refer to.
const ReferenceJson& nullValue() {
    static const ReferenceJson value;
    return value;
}

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    // Succeeds only if the value and the whitespace after it use up the whole text; "1 2" fails at
    // the 2.
    bool document(ReferenceJson& out) {
        if (!value(out)) {
            return false;
        }
        skipSpace();
        return m_pos == m_text.size();
    }

private:
    void skipSpace() {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }

    // Moves the position only on a full match, so value() can try the next word from the same
    // place.
    bool literal(const char* word) {
        size_t i = 0;
        for (; word[i] != '\0'; ++i) {
            if (m_pos + i >= m_text.size() || m_text[m_pos + i] != word[i]) {
                return false;
            }
        }
        m_pos += i;
        return true;
    }

    // Appends the unescaped contents to out, and fails if the text ends before the closing quote.
    bool string(std::string& out) {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
            return false;
        }
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') {
                return true;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_pos >= m_text.size()) {
                return false;
            }
            const char escape = m_text[m_pos++];
            switch (escape) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'u': {
                    if (m_pos + 4 > m_text.size()) {
                        return false;
                    }
                    unsigned code = static_cast<unsigned>(std::strtoul(m_text.substr(m_pos, 4).c_str(), nullptr, 16));
                    m_pos += 4;
                    if (code >= 0xD800 && code < 0xDC00 && m_pos + 6 <= m_text.size() && m_text[m_pos] == '\\') {
                        const unsigned low =
                            static_cast<unsigned>(std::strtoul(m_text.substr(m_pos + 2, 4).c_str(), nullptr, 16));
                        m_pos += 6;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                // Quote, backslash and slash stand for themselves after a backslash, so they need
                // no cases of their own.
                default: out.push_back(escape); break;
            }
        }
        return false;
    }

    // The lead byte carries the length and the top bits, and each following byte carries six more.
    // U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // The first character after any whitespace selects the form; what is neither container, string
    // nor literal is tried as a number. Fills out in place, so after a failure it may hold part of
    // the value.
    bool value(ReferenceJson& out) {
        skipSpace();
        if (m_pos >= m_text.size()) {
            return false;
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            out.kind = ReferenceJson::Kind::object;
            ++m_pos;
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            // A comma leads back to a key, so a trailing comma fails: string() finds '}' where it
            // needs a quote.
            for (;;) {
                skipSpace();
                std::string key;
                if (!string(key)) {
                    return false;
                }
                skipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos++] != ':') {
                    return false;
                }
                // Parses straight into the map's slot, which saves copying a nested tree.
                if (!value(out.object[key])) {
                    return false;
                }
                skipSpace();
                if (m_pos >= m_text.size()) {
                    return false;
                }
                const char next = m_text[m_pos++];
                if (next == '}') {
                    return true;
                }
                if (next != ',') {
                    return false;
                }
            }
        }
        if (c == '[') {
            out.kind = ReferenceJson::Kind::array;
            ++m_pos;
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            for (;;) {
                // The element is added before it is parsed. The reference from back() stays valid
                // meanwhile, because nested parsing grows the element's own containers and not
                // this array.
                out.array.emplace_back();
                if (!value(out.array.back())) {
                    return false;
                }
                skipSpace();
                if (m_pos >= m_text.size()) {
                    return false;
                }
                const char next = m_text[m_pos++];
                if (next == ']') {
                    return true;
                }
                if (next != ',') {
                    return false;
                }
            }
        }
        if (c == '"') {
            out.kind = ReferenceJson::Kind::string;
            return string(out.string);
        }
        if (literal("true")) {
            out.kind = ReferenceJson::Kind::boolean;
            out.boolean = true;
            return true;
        }
        if (literal("false")) {
            out.kind = ReferenceJson::Kind::boolean;
            return true;
        }
        // Kind is already null in a default ReferenceJson, so there is nothing to set.
        if (literal("null")) {
            return true;
        }
        // c_str() ends in a zero byte, which stops strtod at the end of the text.
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        out.number = std::strtod(start, &end);
        // Nothing converted means that the character starts no known value, so this is also where
        // stray characters are rejected.
        if (end == start) {
            return false;
        }
        out.kind = ReferenceJson::Kind::number;
        m_pos += static_cast<size_t>(end - start);
        return true;
    }

    const std::string& m_text;
    size_t m_pos = 0;
};
} // namespace

// Asking a non-object for a key gives null rather than an error, so doc["a"]["b"] is null when "a"
// is missing.
const ReferenceJson& ReferenceJson::operator[](const std::string& key) const {
    if (kind != Kind::object) {
        return nullValue();
    }
    auto found = object.find(key);
    return found == object.end() ? nullValue() : found->second;
}

// The kind is tested before the bound, and an index past the end gives null as well.
const ReferenceJson& ReferenceJson::operator[](size_t index) const {
    return kind == Kind::array && index < array.size() ? array[index] : nullValue();
}

// The reset keeps values of an earlier parse from mixing with the new ones when out is reused.
bool parseReferenceJson(const std::string& text, ReferenceJson& out) {
    out = ReferenceJson();
    return Parser(text).document(out);
}

} // namespace kelvara::test

/*
 * Parses JSON in one pass with a JsonReader that moves a single position forward and throws at the
 * first error, with that position in the messages made by fail(). parseJson() returns the tree of
 * JsonValue; checkJson() runs the same grammar but drops members and items as they are read.
 * Numbers are checked while reading and converted when an accessor is called.
 */
#pragma once

// A strict little JSON reader for the report tests: it rejects any whitespace
// between tokens (the reports are one compact line), keeps member order and
// keeps numbers as their text.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kelvara::test {

// The kind tells which field is filled: members for an object, items for an array, text for the
// rest. True, false and null share the default kind and differ by their text.
struct JsonValue {
    enum class Kind { object, array, string, number, literal } kind = Kind::literal;
    std::string text; // string contents (unescaped), number or literal spelling
    // A vector of pairs keeps document order, and repeated keys as well; lookup by key returns the
    // first of them.
    std::vector<std::pair<std::string, JsonValue>> members;
    std::vector<JsonValue> items;

    // Throws when the key is absent, so a test fails at the lookup; use has() first for an
    // optional member.
    const JsonValue& operator[](const std::string& key) const {
        for (const auto& member : members) {
            if (member.first == key)
                return member.second;
        }
        throw std::out_of_range("no member " + key);
    }
    const JsonValue& operator[](std::size_t index) const { return items.at(index); }
    bool has(const std::string& key) const {
        for (const auto& member : members) {
            if (member.first == key)
                return true;
        }
        return false;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> names;
        for (const auto& member : members)
            names.push_back(member.first);
        return names;
    }
    // The conversions work on text without looking at kind, and throw std::invalid_argument where
    // no number can be read, as for an object's empty text.
    double number() const { return std::stod(text); }
    bool boolean() const { return text == "true"; }
    // Conversion stops at the first character that is not part of an integer, so 2.5 gives 2.
    long long integer() const { return std::stoll(text); }
    // Covers values above the signed range, such as 18446744073709551615.
    unsigned long long unsignedInteger() const { return std::stoull(text); }
};

class JsonReader {
public:
    // keep false only checks the text: nothing is kept of what was read, so
    // that a document of tens of megabytes costs no more than itself.
    explicit JsonReader(const std::string& text, bool keep = true) : m_text(text), m_keep(keep) {}

    // Reads exactly one value; even a final newline counts as trailing text.
    JsonValue document() {
        JsonValue value = read();
        if (m_pos != m_text.size())
            fail("trailing characters");
        return value;
    }

private:
    // Being noreturn lets read() end in a call to it without a return value.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("bad JSON at " + std::to_string(m_pos) + ": " + what);
    }
    // Throws at the end of the text, so callers can look at the next character without a bounds
    // check of their own.
    char peek() const {
        if (m_pos >= m_text.size())
            fail("unexpected end");
        return m_text[m_pos];
    }
    void expect(char c) {
        if (peek() != c)
            fail(std::string("expected ") + c);
        ++m_pos;
    }

    JsonValue read() {
        const char c = peek();
        if (c == '{')
            return readObject();
        if (c == '[')
            return readArray();
        if (c == '"') {
            JsonValue v;
            v.kind = JsonValue::Kind::string;
            v.text = readString();
            return v;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return readNumber();
        // compare() clips the range at the end of the text, so a cut-off "tru" is simply unequal.
        for (const char* word : {"true", "false", "null"}) {
            const std::string w(word);
            if (m_text.compare(m_pos, w.size(), w) == 0) {
                m_pos += w.size();
                JsonValue v;
                v.text = w;
                return v;
            }
        }
        fail("unexpected character");
    }

    JsonValue readObject() {
        JsonValue v;
        v.kind = JsonValue::Kind::object;
        expect('{');
        if (peek() == '}') {
            ++m_pos;
            return v;
        }
        // After a comma the loop demands another key, so {"a":1,} fails at the brace.
        while (true) {
            std::string key = readString();
            expect(':');
            JsonValue member = read();
            // The member has been read and checked by now, so keep decides just whether it is
            // stored.
            if (m_keep)
                v.members.emplace_back(std::move(key), std::move(member));
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            expect('}');
            return v;
        }
    }

    JsonValue readArray() {
        JsonValue v;
        v.kind = JsonValue::Kind::array;
        expect('[');
        if (peek() == ']') {
            ++m_pos;
            return v;
        }
        while (true) {
            JsonValue item = read();
            if (m_keep)
                v.items.push_back(std::move(item));
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            expect(']');
            return v;
        }
    }

    std::string readString() {
        expect('"');
        std::string out;
        while (true) {
            const char c = peek();
            ++m_pos;
            if (c == '"')
                return out;
            // Without the cast, bytes of UTF-8 characters would be negative where char is signed
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                fail("raw control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = peek();
            ++m_pos;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (m_pos + 4 > m_text.size())
                    fail("short \\u escape");
                const unsigned long code = std::stoul(m_text.substr(m_pos, 4), nullptr, 16);
                m_pos += 4;
                if (code > 0x7F)
                    fail("non-ASCII \\u escape not expected here");
                out += static_cast<char>(code);
                break;
            }
            default:
                fail("bad escape");
            }
        }
    }

    // Checks the form and keeps the spelling, so 1.50 stays "1.50" and no precision is lost.
    JsonValue readNumber() {
        JsonValue v;
        v.kind = JsonValue::Kind::number;
        const std::size_t start = m_pos;
        if (peek() == '-')
            ++m_pos;
        // Tested after the sign, so 01 and -01 both fail while 0 and -0.5 pass.
        if (peek() == '0' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] >= '0' && m_text[m_pos + 1] <= '9')
            fail("leading zero");
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        if (m_pos == start || (m_text[start] == '-' && m_pos == start + 1))
            fail("empty number");
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            readDigits("fraction");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            readDigits("exponent");
        }
        v.text = m_text.substr(start, m_pos - start);
        return v;
    }

    // Requires at least one digit, which refuses "1." and "1e+"; the argument names the part in
    // the message.
    void readDigits(const char* what) {
        const std::size_t first = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        if (m_pos == first)
            fail(std::string("empty ") + what);
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    bool m_keep = true;
    std::size_t m_pos = 0;
};

// The reader lasts for this expression alone; the returned value owns its strings and does not
// depend on text.
inline JsonValue parseJson(const std::string& text) {
    return JsonReader(text).document();
}

// Throws as parseJson does, keeping nothing.
inline void checkJson(const std::string& text) {
    JsonReader(text, false).document();
}

} // namespace kelvara::test

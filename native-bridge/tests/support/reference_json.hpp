#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvara::test {

// Minimal JSON value for reading reference data in tests.
struct ReferenceJson {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<ReferenceJson> array;
    std::map<std::string, ReferenceJson> object;

    bool isNull() const { return kind == Kind::null; }
    // Member or element; a null value when absent.
    const ReferenceJson& operator[](const std::string& key) const;
    const ReferenceJson& operator[](size_t index) const;
    size_t size() const { return kind == Kind::array ? array.size() : object.size(); }
};

// Parses a whole document; false on a syntax error.
bool parseReferenceJson(const std::string& text, ReferenceJson& out);

} // namespace kelvara::test

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::test {

// Writes .riv byte streams for tests: objects and properties by their
// definition names, encoded by the kinds in the generated tables.
class RivWriter {
public:
    explicit RivWriter(uint64_t majorVersion = 7, uint64_t minorVersion = 3, uint64_t fileId = 0);

    // Starts a record of a known type (its properties follow).
    RivWriter& object(const std::string& typeName);
    // Starts a record with a raw type key (unknown or abstract types).
    RivWriter& objectKey(uint64_t typeKey);

    // A property of the current record, found by name on its type or an
    // ancestor; the value is encoded by the property's kind.
    RivWriter& prop(const std::string& name, double value);
    RivWriter& prop(const std::string& name, const std::string& value);
    RivWriter& prop(const std::string& name, const char* value) { return prop(name, std::string(value)); }
    RivWriter& propBool(const std::string& name, bool value);
    RivWriter& propBytes(const std::string& name, const std::vector<uint8_t>& value);

    // A property by raw key, written as a varuint; listed in the table of
    // contents with field id tocFieldId (0-3) unless that is -1.
    RivWriter& rawVarUintProperty(uint64_t key, uint64_t value, int tocFieldId = 0);

    // The whole file: header, table of contents, records.
    std::vector<uint8_t> bytes() const;

    // Property key of typeName.name (ancestors included), or 0.
    static int propertyKey(const std::string& typeName, const std::string& name);
    static int typeKey(const std::string& typeName);

    static void writeVarUint(std::vector<uint8_t>& out, uint64_t value);

private:
    int currentPropertyKey(const std::string& name, const char* kind);
    void endRecord();

    uint64_t m_major;
    uint64_t m_minor;
    uint64_t m_fileId;
    int m_currentType = -1;
    bool m_open = false;
    std::vector<uint8_t> m_body;
    std::vector<std::pair<uint64_t, int>> m_toc;
};

} // namespace kelvara::test

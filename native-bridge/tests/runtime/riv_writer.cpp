/*
 * Builds the stream in two buffers: records are appended to m_body as the calls come in, raw
 * property keys are noted in m_toc, and bytes() joins both behind the header. Names are resolved
 * through tables expanded from the runtime's generated .def lists. A record has to be started
 * before its properties, because a property call looks its name up on m_currentType and appends to
 * the end of m_body. A named property that fails its lookup or kind check raises a non-fatal test
 * failure and writes nothing, so a chain of calls carries on.
 */
#include "riv_writer.hpp"

#include "rive/core/var_uint_codec.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace kelvara::test {

namespace {
struct TypeRow {
    int key;
    const char* name;
    int parent;
};
struct PropertyRow {
    int key;
    int owner;
    const char* name;
    const char* kind;
    bool alternate;
};

const std::vector<TypeRow>& types() {
    static const std::vector<TypeRow> rows = {
#define RIVE_CORE_TYPE(key, Name, parent, abstract) {key, #Name, parent},
#include "../../runtime/core/generated/core_types.def"
#undef RIVE_CORE_TYPE
    };
    return rows;
}

// Built once and never changed afterwards, so the row pointers that findProperty remembers stay
// valid.
const std::vector<PropertyRow>& properties() {
    static const std::vector<PropertyRow> rows = {
#define RIVE_CORE_PROPERTY(key, owner, name, Kind, fieldId, initial, alternate) \
    {key, owner, #name, #Kind, alternate},
#include "../../runtime/core/generated/core_properties.def"
#undef RIVE_CORE_PROPERTY
    };
    return rows;
}

const TypeRow* typeByKey(int key) {
    for (const TypeRow& row : types()) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

const PropertyRow* findProperty(int typeKey, const std::string& name) {
    // Remembered: crafted files of many thousand records ask the same few.
    thread_local std::map<std::pair<int, std::string>, const PropertyRow*> known;
    // Misses are remembered too: the entry starts as nullptr and stays so if the walk below finds
    // nothing. The map is per thread, so it needs no lock.
    auto [at, added] = known.try_emplace({typeKey, name}, nullptr);
    if (!added) {
        return at->second;
    }
    // Goes from the type up through its parents, so the nearest owner of the name wins; it ends at
    // a parent key that has no row.
    for (const TypeRow* type = typeByKey(typeKey); type != nullptr; type = typeByKey(type->parent)) {
        for (const PropertyRow& row : properties()) {
            if (row.owner == type->key && !row.alternate && name == row.name) {
                at->second = &row;
                return &row;
            }
        }
    }
    return nullptr;
}

// Lowest byte first whatever the host's byte order: 0xFF8ECAE6 becomes E6 CA 8E FF.
void writeUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}
} // namespace

RivWriter::RivWriter(uint64_t majorVersion, uint64_t minorVersion, uint64_t fileId)
    : m_major(majorVersion), m_minor(minorVersion), m_fileId(fileId) {}

int RivWriter::typeKey(const std::string& typeName) {
    for (const TypeRow& row : types()) {
        if (typeName == row.name) {
            return row.key;
        }
    }
    return 0;
}

int RivWriter::propertyKey(const std::string& typeName, const std::string& name) {
    const PropertyRow* row = findProperty(typeKey(typeName), name);
    return row != nullptr ? row->key : 0;
}

void RivWriter::writeVarUint(std::vector<uint8_t>& out, uint64_t value) { rive::var_uint::append(out, value); }

// A record's property list ends with a 0 where the next key would stand. m_open keeps that 0 from
// being written before the first record.
void RivWriter::endRecord() {
    if (m_open) {
        m_body.push_back(0);
        m_open = false;
    }
}

RivWriter& RivWriter::object(const std::string& typeName) {
    const int key = typeKey(typeName);
    EXPECT_NE(key, 0) << "unknown type " << typeName;
    return objectKey(static_cast<uint64_t>(key));
}

RivWriter& RivWriter::objectKey(uint64_t key) {
    endRecord();
    writeVarUint(m_body, key);
    m_currentType = static_cast<int>(key);
    m_open = true;
    return *this;
}

// Checks the name and kind before it writes the key, so after -1 the caller must not write a
// value.
int RivWriter::currentPropertyKey(const std::string& name, const char* kind) {
    const PropertyRow* row = findProperty(m_currentType, name);
    if (row == nullptr) {
        ADD_FAILURE() << "type " << m_currentType << " has no property " << name;
        return -1;
    }
    // "Number" stands for the three kinds that prop() can encode from a double; other kinds must
    // match exactly.
    if (std::strcmp(kind, row->kind) != 0 &&
        !(std::strcmp(kind, "Number") == 0 &&
          (std::strcmp(row->kind, "Uint") == 0 || std::strcmp(row->kind, "Double") == 0 ||
           std::strcmp(row->kind, "Color") == 0))) {
        ADD_FAILURE() << name << " is " << row->kind << ", not " << kind;
        return -1;
    }
    writeVarUint(m_body, static_cast<uint64_t>(row->key));
    return row->key;
}

RivWriter& RivWriter::prop(const std::string& name, double value) {
    const int key = currentPropertyKey(name, "Number");
    if (key < 0) {
        return *this;
    }
    const PropertyRow* row = findProperty(m_currentType, name);
    if (std::strcmp(row->kind, "Uint") == 0) {
        writeVarUint(m_body, static_cast<uint64_t>(value));
    } else if (std::strcmp(row->kind, "Color") == 0) {
        writeUint32(m_body, static_cast<uint32_t>(value));
    } else {
        // Doubles are stored as 32-bit floats by bit pattern: 400.0 is 0x43C80000, written 00 00
        // C8 43.
        const float f = static_cast<float>(value);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        writeUint32(m_body, bits);
    }
    return *this;
}

RivWriter& RivWriter::prop(const std::string& name, const std::string& value) {
    if (currentPropertyKey(name, "String") >= 0) {
        writeVarUint(m_body, value.size());
        m_body.insert(m_body.end(), value.begin(), value.end());
    }
    return *this;
}

RivWriter& RivWriter::propBool(const std::string& name, bool value) {
    if (currentPropertyKey(name, "Bool") >= 0) {
        m_body.push_back(value ? 1 : 0);
    }
    return *this;
}

RivWriter& RivWriter::propBytes(const std::string& name, const std::vector<uint8_t>& value) {
    if (currentPropertyKey(name, "Bytes") >= 0) {
        writeVarUint(m_body, value.size());
        m_body.insert(m_body.end(), value.begin(), value.end());
    }
    return *this;
}

// Skips the tables and their checks, so the key may be one they don't have.
RivWriter& RivWriter::rawVarUintProperty(uint64_t key, uint64_t value, int tocFieldId) {
    writeVarUint(m_body, key);
    writeVarUint(m_body, value);
    if (tocFieldId >= 0) {
        m_toc.emplace_back(key, tocFieldId);
    }
    return *this;
}

std::vector<uint8_t> RivWriter::bytes() const {
    std::vector<uint8_t> out = {'R', 'I', 'V', 'E'};
    writeVarUint(out, m_major);
    writeVarUint(out, m_minor);
    writeVarUint(out, m_fileId);
    for (const auto& entry : m_toc) {
        writeVarUint(out, entry.first);
    }
    writeVarUint(out, 0);
    // Field ids are packed four to a 32-bit word, two bits each from the lowest up: ids 1, 2, 0, 3
    // give 1 + 8 + 0 + 192 = 0xC9. A fifth entry starts a second word.
    for (size_t i = 0; i < m_toc.size(); i += 4) {
        uint32_t word = 0;
        for (size_t j = 0; j < 4 && i + j < m_toc.size(); ++j) {
            word |= static_cast<uint32_t>(m_toc[i + j].second & 3) << (2 * j);
        }
        writeUint32(out, word);
    }
    out.insert(out.end(), m_body.begin(), m_body.end());
    // Closes the last record in the copy only, so the writer is unchanged and can still add
    // properties to it.
    if (m_open) {
        out.push_back(0);
    }
    return out;
}

} // namespace kelvara::test

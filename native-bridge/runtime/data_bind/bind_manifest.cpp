/*
 * Reads a binary manifest into two maps: ids to names, and path ids to lists of name ids. The data
 * is a run of sections, each with an id, a byte size and its content. A section is parsed into a
 * temporary manifest and merged only when it was read whole, so damaged data ends the reading but
 * keeps the sections before it. pathNames then joins both maps to spell out a path.
 */
#include "rive/data_bind/bind_manifest.hpp"

#include "rive/core/binary_reader.hpp"

namespace rive {

namespace {
bool readNames(BinaryReader& reader, BindManifest& out) {
    const uint64_t count = reader.readVarUint64();
    // The overflow test ends the loop when the data runs out, however large the stated count is.
    for (uint64_t i = 0; i < count && !reader.didOverflow(); ++i) {
        const uint32_t id = reader.readVarUint32();
        std::string name = reader.readString();
        if (reader.didOverflow()) {
            return false;
        }
        out.names[id] = std::move(name);
    }
    return !reader.didOverflow();
}

bool readPaths(BinaryReader& reader, BindManifest& out) {
    const uint64_t count = reader.readVarUint64();
    for (uint64_t i = 0; i < count && !reader.didOverflow(); ++i) {
        const uint32_t id = reader.readVarUint32();
        const uint64_t length = reader.readVarUint64();
        if (length > reader.remaining()) {
            return false; // each name id takes a byte at least
        }
        std::vector<uint32_t> path;
        for (uint64_t k = 0; k < length; ++k) {
            path.push_back(reader.readVarUint32());
        }
        if (reader.didOverflow()) {
            return false;
        }
        out.paths[id] = std::move(path);
    }
    return !reader.didOverflow();
}
} // namespace

std::vector<std::string> BindManifest::pathNames(uint32_t pathId) const {
    std::vector<std::string> result;
    auto path = paths.find(pathId);
    if (path == paths.end()) {
        return result;
    }
    for (uint32_t nameId : path->second) {
        auto name = names.find(nameId);
        // One unknown name id empties the whole result, so a caller never gets a path with a part
        // missing.
        if (name == names.end()) {
            return {};
        }
        result.push_back(name->second);
    }
    return result;
}

BindManifest readBindManifest(const std::vector<uint8_t>& bytes) {
    BindManifest manifest;
    BinaryReader reader(bytes.data(), bytes.size());
    while (!reader.reachedEnd()) {
        const uint64_t section = reader.readVarUint64();
        const uint64_t size = reader.readVarUint64();
        if (reader.didOverflow() || size > reader.remaining()) {
            break;
        }
        const uint8_t* content = bytes.data() + reader.position();
        // This reader sees only the section's own bytes, and reachedEnd() below also rejects a
        // section with bytes left over.
        BinaryReader part(content, static_cast<size_t>(size));
        BindManifest read;
        bool whole = true;
        if (section == 0) {
            whole = readNames(part, read) && part.reachedEnd();
        } else if (section == 1) {
            whole = readPaths(part, read) && part.reachedEnd();
        }
        if (!whole) {
            break;
        }
        for (auto& entry : read.names) {
            manifest.names[entry.first] = std::move(entry.second);
        }
        for (auto& entry : read.paths) {
            manifest.paths[entry.first] = std::move(entry.second);
        }
        // Reading through part did not move the outer reader, so step over the content here.
        // Sections with other ids are skipped the same way.
        for (uint64_t skipped = 0; skipped < size; ++skipped) {
            reader.readByte();
        }
    }
    return manifest;
}

} // namespace rive

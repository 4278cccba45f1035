#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rive {

// The name and path tables of a file's manifest asset, which name-based
// binds (DataBind.flags bit 4) use: their source path is one path id, a list
// of name ids, each a property name.
struct BindManifest {
    std::unordered_map<uint32_t, std::string> names;
    std::unordered_map<uint32_t, std::vector<uint32_t>> paths;

    // The property names a path id stands for; empty when the path or one
    // of its names is missing.
    std::vector<std::string> pathNames(uint32_t pathId) const;
};

// Reads manifest bytes: sections of (section id, byte size, content), 0 the
// names, 1 the paths; unknown sections are skipped by size. A section whose
// content does not fill its size exactly stops the reading (the sections
// before it stay).
BindManifest readBindManifest(const std::vector<uint8_t>& bytes);

} // namespace rive

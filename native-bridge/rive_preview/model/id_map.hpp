#pragma once

#include "rive_preview/model/preview_types.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::rive_preview {

struct IdMapping {
    ObjectIdSpace sourceSpace = ObjectIdSpace::source;
    ObjectIdSpace outputSpace = ObjectIdSpace::output;
    std::uint64_t sourceId = 0;
    std::uint64_t outputId = 0;
    EvidenceLevel evidenceLevel = EvidenceLevel::verified;
    std::string note;
};

// Two-way map between object ids in named id spaces, with a log of every
// mapping made (a re-mapped key replaces its value but is logged again).
class IdMap {
public:
    void put(ObjectIdSpace sourceSpace, std::uint64_t sourceId, ObjectIdSpace outputSpace, std::uint64_t outputId,
             EvidenceLevel level, std::string note);
    void put(std::uint64_t sourceId, std::uint64_t outputId, EvidenceLevel level, std::string note);
    void put(std::uint64_t sourceId, std::uint64_t outputId);

    bool get(ObjectIdSpace space, std::uint64_t sourceId, std::uint64_t& outputId) const;
    bool get(std::uint64_t sourceId, std::uint64_t& outputId) const;
    bool getSource(ObjectIdSpace space, std::uint64_t outputId, std::uint64_t& sourceId) const;
    bool getSource(std::uint64_t outputId, std::uint64_t& sourceId) const;
    bool containsSource(ObjectIdSpace space, std::uint64_t sourceId) const;
    bool containsSource(std::uint64_t sourceId) const;
    bool containsOutput(ObjectIdSpace space, std::uint64_t outputId) const;
    bool containsOutput(std::uint64_t outputId) const;

    // Number of mapped source keys, not of log entries.
    std::uint64_t size() const { return m_sourceToOutput.size(); }
    bool empty() const { return m_sourceToOutput.empty(); }
    const std::vector<IdMapping>& mappings() const { return m_mappings; }

private:
    // Ordered by space first, then by id.
    using Key = std::pair<ObjectIdSpace, std::uint64_t>;

    std::map<Key, std::uint64_t> m_sourceToOutput;
    std::map<Key, std::uint64_t> m_outputToSource;
    std::vector<IdMapping> m_mappings;
};

} // namespace quorlin::rive_preview

/*
 * Keeps object id mappings in two ordered maps, one for each direction, plus a log. Every put
 * overload ends in the five-value form with its note, which updates all three together. The
 * shorter overloads fill in the source and output spaces, and the lookups without a space do the
 * same.
 */
#include "rive_preview/model/id_map.hpp"

namespace quorlin::rive_preview {

namespace {

// On a miss out is left as it was, so callers must check the result before using it.
template <typename Map, typename Key>
bool lookUp(const Map& map, const Key& key, std::uint64_t& out) {
    const auto it = map.find(key);
    if (it == map.end()) {
        return false;
    }
    out = it->second;
    return true;
}

} // namespace

void IdMap::put(ObjectIdSpace sourceSpace, std::uint64_t sourceId, ObjectIdSpace outputSpace,
                std::uint64_t outputId, EvidenceLevel level, std::string note) {
    // Each direction is overwritten by its own key. With 5 to 9 and then 6 to 9, both sources
    // still find 9, but getSource(9) gives 6.
    m_sourceToOutput[Key(sourceSpace, sourceId)] = outputId;
    m_outputToSource[Key(outputSpace, outputId)] = sourceId;
    m_mappings.push_back(IdMapping{sourceSpace, outputSpace, sourceId, outputId, level, std::move(note)});
}

void IdMap::put(std::uint64_t sourceId, std::uint64_t outputId, EvidenceLevel level, std::string note) {
    put(ObjectIdSpace::source, sourceId, ObjectIdSpace::output, outputId, level, std::move(note));
}

void IdMap::put(std::uint64_t sourceId, std::uint64_t outputId) {
    // A mapping given without a level counts as verified.
    put(sourceId, outputId, EvidenceLevel::verified, std::string());
}

bool IdMap::get(ObjectIdSpace space, std::uint64_t sourceId, std::uint64_t& outputId) const {
    // Gives the id alone; the space it belongs to is kept just in the log.
    return lookUp(m_sourceToOutput, Key(space, sourceId), outputId);
}

bool IdMap::get(std::uint64_t sourceId, std::uint64_t& outputId) const {
    return get(ObjectIdSpace::source, sourceId, outputId);
}

bool IdMap::getSource(ObjectIdSpace space, std::uint64_t outputId, std::uint64_t& sourceId) const {
    return lookUp(m_outputToSource, Key(space, outputId), sourceId);
}

bool IdMap::getSource(std::uint64_t outputId, std::uint64_t& sourceId) const {
    return getSource(ObjectIdSpace::output, outputId, sourceId);
}

bool IdMap::containsSource(ObjectIdSpace space, std::uint64_t sourceId) const {
    return m_sourceToOutput.count(Key(space, sourceId)) != 0;
}

bool IdMap::containsSource(std::uint64_t sourceId) const {
    return containsSource(ObjectIdSpace::source, sourceId);
}

bool IdMap::containsOutput(ObjectIdSpace space, std::uint64_t outputId) const {
    return m_outputToSource.count(Key(space, outputId)) != 0;
}

bool IdMap::containsOutput(std::uint64_t outputId) const {
    return containsOutput(ObjectIdSpace::output, outputId);
}

} // namespace quorlin::rive_preview

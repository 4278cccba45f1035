#pragma once

// Raw LinearAnimation-like blocks and keyed-object / keyed-property records.

#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"
#include "rive_preview/probes/keyframe/rev_keyframe_probe_bytes.hpp"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorlin::rive_preview::keyframe_probe {

struct RawAnimationBlock {
    std::uint64_t index = 0;
    std::uint64_t typeOffset = 0;
    std::string idHex;
    std::string headerHex;
    std::uint64_t nameKeyOffset = 0;
    std::uint64_t nameStart = 0;
    std::uint64_t nameEnd = 0;
    std::string name;
    std::uint64_t blockEnd = 0;
};

struct RawKeyedPropertyCandidate {
    std::uint64_t offset = 0;
    std::string idHex;
    std::string keyedObjectRefHex;
    std::uint64_t propertyKey = 0;
    std::string headerHex;
};

struct RawKeyedObjectCandidate {
    std::uint64_t offset = 0;
    std::string idHex;
    std::string objectIdHex;
    std::string animationRefHex;
    std::string headerHex;
};

// Deques: a dense file yields hundreds of thousands of records, and growing a
// vector of them would copy them all again and again.
using RawAnimationBlockList = std::deque<RawAnimationBlock>;

// Header length in bytes of a record whose header is given as hex text.
inline std::uint64_t headerLength(const std::string& headerHex) { return headerHex.size() / 2; }

// Blocks in the order found, before de-duplication; blockEnd is the file size.
RawAnimationBlockList findRawAnimationBlocks(const Bytes& bytes);

// Kept blocks after de-duplication, with their final index, blockEnd and lookups.
struct RawAnimationBlocks {
    RawAnimationBlockList blocks;
    std::unordered_set<std::string> identities;
    std::map<std::string, std::uint64_t> nameTally;
};

RawAnimationBlocks dedupeRawAnimationBlocks(RawAnimationBlockList found, std::uint64_t fileSize,
                                            RevKeyFrameProbeSummary& summary);

// Answers "first block in list order whose [typeOffset, blockEnd) holds an
// offset" in logarithmic time; block ranges may overlap or be empty.
class BlockLocator {
public:
    explicit BlockLocator(const RawAnimationBlockList& blocks);
    const RawAnimationBlock* find(std::uint64_t offset) const;

private:
    const RawAnimationBlockList& m_blocks;
    std::vector<std::uint64_t> m_segmentStarts;
    std::vector<std::optional<std::size_t>> m_segmentBlocks;
};

std::vector<RawKeyedPropertyCandidate> scanLengthCodedKeyedPropertyCandidates(const Bytes& bytes);
std::vector<RawKeyedObjectCandidate> scanLengthCodedKeyedObjectCandidates(const Bytes& bytes);

// Fills the raw statistics (keyed-object and keyed-property slots) of the summary.
void countRawKeyedRecords(const std::vector<RawKeyedObjectCandidate>& keyedObjects,
                          const std::vector<RawKeyedPropertyCandidate>& keyedProperties,
                          const std::unordered_set<std::string>& blockIdentities,
                          RevKeyFrameProbeSummary& summary);

} // namespace quorlin::rive_preview::keyframe_probe

#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/rev/rev_document.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One run of printable ASCII bytes.
struct RevStringHit {
    std::uint64_t offset = 0;
    std::string text;
};

// The unsigned LEB128 varint that ends where a string's length prefix begins:
// the likely property key of the string.
struct RevVarintToken {
    std::uint64_t offset = 0;
    std::uint64_t value = 0;
    std::uint64_t byteLength = 0;
    std::string hex;
};

// One string stored behind a one- or two-byte length prefix, the way the
// editor's records store names.
struct RevStringCandidate {
    std::uint64_t offset = 0;       // first byte of the length prefix
    std::uint64_t valueOffset = 0;  // first byte of the text
    std::string value;
    std::uint64_t length = 0;
    std::string prefixHex;
    std::vector<RevVarintToken> propertyKeyCandidates;  // empty or one token
    std::string classification;
    std::string candidateTier;
    std::string contextHex;
};

// Finds printable runs and length-prefixed strings in raw revision bytes and
// classifies the strings by the kind of name they look like. Nothing fails
// and nothing is reported.
class RevStringReader {
public:
    std::vector<RevStringHit> scanAsciiStrings(const std::vector<std::uint8_t>& bytes, std::uint64_t minLength,
                                               std::uint64_t maxCount) const;

    std::vector<RevStringCandidate> scanLengthPrefixedStrings(const std::vector<std::uint8_t>& bytes,
                                                              const std::vector<RevResourceBlock>& blocks,
                                                              std::uint64_t maxCount, std::uint64_t maxLength,
                                                              bool skipLayoutTerms, bool signalOnly,
                                                              Diagnostics& diagnostics) const;

    // Class word: "builtinLayoutTerm", "boneName", "skeletonPartName",
    // "stateMachineName", "animationName", "animationOrStateName",
    // "componentName" or "nameOrText".
    std::string classifyString(const std::string& value) const;

    // Tier word of a class: "signal", "structuralName" or "noise".
    std::string candidateTier(const std::string& classification) const;

    // The longest varint that ends exactly at `end`, looked for up to
    // `maxBack` bytes back: empty or one token.
    std::vector<RevVarintToken> varintsEndingAt(const std::vector<std::uint8_t>& bytes, std::uint64_t end,
                                                std::uint64_t maxBack, Diagnostics& diagnostics) const;

    RevSection buildAsciiSection(const std::vector<RevStringHit>& hits) const;
    RevSection buildCandidateSection(const std::vector<RevStringCandidate>& candidates) const;
};

// The distinct values of the candidates in first-seen order; stops once `limit`
// values are taken (a limit of 0 still takes the first one).
std::vector<std::string> uniqueCandidateValues(const std::vector<RevStringCandidate>& candidates,
                                               std::uint64_t limit);

} // namespace quorlin::rive_preview

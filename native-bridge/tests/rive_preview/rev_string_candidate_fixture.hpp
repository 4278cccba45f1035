#pragma once

// A string candidate as the string reader would report it, for the tests of
// the readers that sort and group candidates.

#include "rive_preview/rev/rev_string_reader.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvara::test {

// `key` >= 0 adds a one-byte property-key candidate just before the string.
inline quorlin::rive_preview::RevStringCandidate candidate(std::uint64_t offset, const std::string& value,
                                                           const std::string& classification, int key = -1) {
    quorlin::rive_preview::RevStringCandidate c;
    c.offset = offset;
    c.valueOffset = offset + 1;
    c.value = value;
    c.length = value.size();
    c.classification = classification;
    c.candidateTier = quorlin::rive_preview::RevStringReader().candidateTier(classification);
    if (key >= 0) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%02x", key);
        c.propertyKeyCandidates.push_back({offset - 1, std::uint64_t(key), 1, hex});
    }
    return c;
}

} // namespace kelvara::test

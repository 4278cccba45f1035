#pragma once

#include "rive_preview/core/hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvara::test {

// A whole document as its length and the first 16 hex digits of its SHA-256:
// one table row pins a report byte for byte without holding its text.
inline std::string documentDigest(const std::string& document) {
    const std::vector<std::uint8_t> bytes(document.begin(), document.end());
    return std::to_string(document.size()) + " " + quorlin::rive_preview::Hash::sha256(bytes).substr(0, 16);
}

// One golden row: on a mismatch the new digest and the start of the document
// are shown, so a deliberate change is re-pinned knowingly.
inline void expectGoldenDocument(const std::string& row, const std::string& document, const std::string& digest) {
    EXPECT_EQ(documentDigest(document), digest) << row << "\n" << document.substr(0, 4000);
}

} // namespace kelvara::test

/*
 * Compares SHA-256 digests and a 64-bit debug checksum with known results, both as lower-case hex
 * text. Published vectors cover the algorithm itself, and lengths near block edges cover the
 * padding. The comparison helper is checked for what it tolerates in the expected digest.
 */
#include "rive_preview/core/hash.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The lengths used here stay below 251, so byte i is simply i and a skipped or repeated block
// changes the digest.
Bytes counting(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(i % 251);
    }
    return out;
}

} // namespace

TEST(Hash, Sha256PublishedVectors) {
    EXPECT_EQ(Hash::sha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hash::sha256(bytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This text has 56 bytes. The padding needs at least 9 more, one marker byte and an 8-byte
    // length, which makes 65 and forces a second block.
    EXPECT_EQ(Hash::sha256(bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 blocks of 64, so the padding forms a block of its own.
    EXPECT_EQ(Hash::sha256(Bytes(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths around the 56-byte padding boundary and the 64-byte block size.
TEST(Hash, Sha256PaddingBoundaries) {
    // 55 + 9 = 64 still fits one block and 56 does not; 119 + 9 = 128 fills two blocks and 120
    // needs a third.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
        {56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
        {63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
        {64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
        {65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
        {119, "da18797ed7c3a777f0847f429724a2d8cd5138e6ed2895c3fa1a6d39d18f7ec6"},
        {120, "f52b23db1fbb6ded89ef42a23ce0c8922c45f25c50b568a93bf1c075420bbb7c"},
    };
    for (const auto& [length, digest] : cases) {
        EXPECT_EQ(Hash::sha256(counting(length)), digest) << length;
    }
}

TEST(Hash, Sha256EqualsIgnoresLetterCaseOnly) {
    const Bytes abc = bytesOf("abc");
    EXPECT_TRUE(Hash::sha256Equals(abc, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    // Nothing is trimmed: a trailing newline, a leading space and an empty string each count as a
    // mismatch.
    EXPECT_FALSE(Hash::sha256Equals(abc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"));
    EXPECT_FALSE(Hash::sha256Equals(abc, " ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_FALSE(Hash::sha256Equals(abc, ""));
}

TEST(Hash, DebugChecksum) {
    // With no input no step runs, so the result is the start value itself.
    EXPECT_EQ(Hash::debugChecksum({}), "14650fb0739d0383");
    // One FNV-1a step by hand: (start XOR 0x61) * prime mod 2^64.
    const std::uint64_t expected = (0x14650fb0739d0383ULL ^ 0x61) * 0x100000001b3ULL;
    // 16 hex digits and the terminator. The zero-padded format keeps the width fixed when the
    // value has leading zeros.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(expected));
    EXPECT_EQ(Hash::debugChecksum(bytesOf("a")), text);
}

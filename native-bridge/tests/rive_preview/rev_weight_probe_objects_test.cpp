/*
 * Checks the low-level readers that the weight probes rely on: parent and name fields, object
 * lookup by id, mesh child lists and the backward search for component names. Single functions are
 * tested on short byte strings that sit exactly at their limits. The index is also compared with a
 * plain search on random bytes, since it must give the same answers while caching them. Several
 * tests fill the output beforehand to pin down what a failed call leaves in it.
 */
#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"

#include "rive/core/var_uint_codec.hpp"
#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

TEST(RevWeightProbeObjects, ParentFieldForms) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        // An exclusive end offset that applies together with the end of the bytes: the seven-byte
        // form passes with 7 and fails with 6.
        std::uint64_t limit;
        bool ok;
        std::uint64_t id;
    };
    // Form A is a leading 06 or 07, then 05 04 00 and a three-byte id. 81 80 00 is a padded varint
    // worth 1. Form B starts at the 05, and 81 01 gives 1 + 128 = 129.
    const std::vector<Case> cases = {
        {{0x06, 0x05, 0x04, 0x00, 0x81, 0x80, 0x00}, 100, true, 1}, // form A
        {{0x07, 0x05, 0x04, 0x00, 0x81, 0x80, 0x00}, 7, true, 1},   // form A, ends at the limit
        {{0x07, 0x05, 0x04, 0x00, 0x81, 0x80, 0x00}, 6, false, 0},  // form A past the limit
        {{0x06, 0x05, 0x04, 0x00, 0x81, 0x80}, 100, false, 0},      // form A past the end
        {{0x05, 0x02, 0x00, 0x01}, 100, true, 1},                   // form B
        {{0x05, 0x03, 0x01, 0x81, 0x01}, 100, true, 129},           // form B, two-byte id
        {{0x05, 0x02, 0x80, 0x01}, 100, false, 0},                  // flag byte too large
        {{0x05, 0x04, 0x00, 0x01, 0x01, 0x01}, 100, false, 0},      // length neither 2 nor 3
        {{0x05, 0x03, 0x00, 0x01, 0x01}, 100, false, 0},            // value ends early
        {{0x05, 0x02, 0x00}, 100, false, 0},                        // shorter than four bytes
        {{0x04, 0x02, 0x00, 0x01}, 100, false, 0},                  // another key
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::uint64_t id = 0;
        EXPECT_EQ(decodeRevParentFieldAt(cases[i].bytes, 0, cases[i].limit, id), cases[i].ok) << i;
        // The id is compared only after a successful read, so its content after a failure is left
        // open.
        if (cases[i].ok) {
            EXPECT_EQ(id, cases[i].id) << i;
        }
    }
}

TEST(RevWeightProbeObjects, NameFieldSkipsLongAndUnprintableNames) {
    WeightProbeBytesBuilder b;
    // Both decoys precede the real name: a length of 49 is too long, and 0x1F lies just below the
    // printable characters. The search must move past them instead of giving up.
    b.raw({0x04, 49}).text(std::string(49, 'x'));
    b.raw({0x04, 3, 'a', 0x1F, 'b'});
    b.name("Bone");
    EXPECT_EQ(decodeRevAsciiNameFieldAfter(b.bytes(), 0), "Bone");
    // The name must end within 180 bytes of the start position.
    WeightProbeBytesBuilder far;
    // The name field takes six bytes, 04 04 and four letters, and ends at offset 182. From start 0
    // or 1 the reach is 180 or 181, one or two bytes short; from start 2 it is exactly 182.
    far.fill(176).name("Bone");
    EXPECT_EQ(decodeRevAsciiNameFieldAfter(far.bytes(), 0), "");
    EXPECT_EQ(decodeRevAsciiNameFieldAfter(far.bytes(), 1), "");
    EXPECT_EQ(decodeRevAsciiNameFieldAfter(far.bytes(), 2), "Bone");
    EXPECT_EQ(decodeRevAsciiNameFieldAfter(far.bytes(), far.size()), "");
}

TEST(RevWeightProbeObjects, FindByIdPrefersPathComponentOrStroke) {
    WeightProbeBytesBuilder b;
    b.fill(2).header(3, 6, 9).fill(2);              // no parent field: never returned
    // Gaps of 200 bytes exceed the reach of the name search, so no object can pick up the name of
    // the next one.
    b.fill(200).object(3, 9, 1, "Bone").fill(200);  // first with a parent: the fallback
    b.object(4, 9, 2, "Stroke 1").fill(200);        // preferred
    b.object(5, 9, 3, "Path").fill(200);
    RevParentObjectEvidence found;
    ASSERT_TRUE(findRevParentObjectById(b.bytes(), 9, found));
    // Stroke 1 and Path are both preferred names, and the earlier in the bytes wins, even over the
    // Bone in front of it.
    EXPECT_EQ(found.type, 4);
    EXPECT_EQ(found.parentId, 2u);
    EXPECT_EQ(found.name, "Stroke 1");

    WeightProbeBytesBuilder fallback;
    fallback.fill(2).object(3, 9, 1, "Bone").fill(200).object(4, 9, 2, "Other").fill(10);
    ASSERT_TRUE(findRevParentObjectById(fallback.bytes(), 9, found));
    EXPECT_EQ(found.type, 3);
    EXPECT_EQ(found.name, "Bone");

    // Type 0, type 181 and kind 7 are no object headers.
    for (const auto& [type, kind] : std::vector<std::pair<int, int>>{{0, 6}, {181, 6}, {3, 7}, {3, 14}}) {
        WeightProbeBytesBuilder bad;
        bad.fill(2).header(type, kind, 9).parent(1).name("Path").fill(4);
        RevParentObjectEvidence untouched;
        // A failed search must leave the caller's object as it was; this marker would reveal a
        // write.
        untouched.name = "kept";
        EXPECT_FALSE(findRevParentObjectById(bad.bytes(), 9, untouched)) << type << "/" << kind;
        EXPECT_EQ(untouched.name, "kept");
    }
}

TEST(RevWeightProbeObjects, IndexAnswersLikeThePlainSearch) {
    // The fixed seed makes the forty rounds repeatable, so a reported round and id can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 40; ++round) {
        // Small alphabet so that headers, parent fields and names occur often.
        static const std::uint8_t alphabet[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0D,
                                                0x6C, 0x6D, 0x80, 0x81, 0xFF, 'P',  'a',  't',  'h'};
        // Lengths run from 0 to 599, which includes buffers too short to hold a header.
        Bytes bytes(static_cast<std::size_t>(random() % 600));
        for (auto& b : bytes) {
            b = alphabet[random() % sizeof(alphabet)];
        }
        RevObjectIndex index(bytes);
        // The ids cover varints of one, two and three bytes: 128 is 80 01 and 16384 is 80 80 01,
        // all bytes that the alphabet contains.
        for (std::uint64_t id : {0ull, 1ull, 2ull, 3ull, 5ull, 6ull, 9ull, 13ull, 108ull, 128ull, 129ull, 16384ull}) {
            RevParentObjectEvidence plain;
            RevParentObjectEvidence indexed;
            const bool plainFound = findRevParentObjectById(bytes, id, plain);
            ASSERT_EQ(index.findParentObject(id, indexed), plainFound) << round << " id " << id;
            EXPECT_EQ(index.findParentObject(id, indexed), plainFound); // cached answer
            if (plainFound) {
                EXPECT_EQ(indexed.type, plain.type);
                EXPECT_EQ(indexed.parentId, plain.parentId);
                EXPECT_EQ(indexed.name, plain.name);
            }
            std::uint64_t hits = 0;
            const std::vector<std::uint8_t> encoded = ::rive::var_uint::encode(id);
            // Starts at 2 because the two header bytes stand directly before the id. The bound
            // adds on the left, so a buffer shorter than the id cannot underflow.
            for (std::uint64_t p = 2; p + encoded.size() <= bytes.size(); ++p) {
                hits += (isRevObjectHeader(bytes[p - 2], bytes[p - 1]) && bytesEqualAt(bytes, p, encoded)) ? 1 : 0;
            }
            EXPECT_EQ(index.headerHits(id), hits) << round << " id " << id;
        }
    }
}

TEST(RevWeightProbeObjects, MeshChildListNeedsExactlyOneCompleteObject) {
    WeightProbeBytesBuilder one;
    one.fill(2).header(0x6D, 6, 50).raw({6, 10, 6, 11, 0}).fill(2);
    RevObjectIndex index(one.bytes());
    // The 99 shows that a successful call replaces the old content of the set instead of adding to
    // it.
    std::set<std::uint64_t> children = {99};
    ASSERT_TRUE(index.meshChildListById(50, children));
    EXPECT_EQ(children, (std::set<std::uint64_t>{10, 11}));

    WeightProbeBytesBuilder two;
    // Both objects with id 50 are complete, so the answer is ambiguous and the call fails without
    // touching children.
    two.fill(2).header(0x6D, 6, 50).raw({6, 10, 0}).fill(2).header(0x6D, 6, 50).raw({6, 12, 0});
    RevObjectIndex twoIndex(two.bytes());
    children = {99};
    EXPECT_FALSE(twoIndex.meshChildListById(50, children));
    EXPECT_EQ(children, (std::set<std::uint64_t>{99}));
    EXPECT_FALSE(twoIndex.meshChildListById(50, children)); // cached

    // The limit counts pairs, not distinct ids: every pair names child 1, yet 511 pairs succeed
    // and 512 fail.
    for (const int pairs : {511, 512}) {
        WeightProbeBytesBuilder many;
        many.fill(2).header(0x6D, 6, 50);
        for (int i = 0; i < pairs; ++i) {
            many.raw({6, 1});
        }
        many.raw({0});
        RevObjectIndex manyIndex(many.bytes());
        EXPECT_EQ(manyIndex.meshChildListById(50, children), pairs == 511) << pairs;
    }

    // A Mesh header in the last bytes never completes.
    WeightProbeBytesBuilder cut;
    // The last 6 has no child id after it and the closing 0 is absent.
    cut.fill(2).header(0x6D, 6, 50).raw({6});
    RevObjectIndex cutIndex(cut.bytes());
    EXPECT_FALSE(cutIndex.meshChildListById(50, children));
}

TEST(RevWeightProbeObjects, ComponentNameLookBehind) {
    // Offsets for the checks below: each name field takes 11 bytes, so the names cover 14 to 25
    // and 35 to 46, and the end is 52.
    WeightProbeBytesBuilder b;
    b.raw({0x2D, 0x06, 0x01}).fill(11).name("Component"); // a shell's name at 14
    b.fill(10).name("Component").fill(6);                  // a plain name, nearest to the end
    const std::uint64_t end = b.size();
    EXPECT_TRUE(hasRevComponentNameBefore(b.bytes(), end, 48));
    // From 52 back to the second name's start at 35 is 17 bytes, so a window of 16 cuts off its
    // first byte and 17 just holds it.
    EXPECT_FALSE(hasRevComponentNameBefore(b.bytes(), end, 16)); // the name is not wholly inside
    EXPECT_TRUE(hasRevComponentNameBefore(b.bytes(), end, 17));
    // A window of 64 covers the whole buffer, shell included, but the nearer name has no shell
    // header and settles the answer. Ending at 25 leaves only the shell's name in view.
    EXPECT_FALSE(hasRevComponentShellHeaderBefore(b.bytes(), end, 64)); // only the nearest is judged
    EXPECT_TRUE(hasRevComponentShellHeaderBefore(b.bytes(), 25, 64));
    EXPECT_FALSE(hasRevComponentNameBefore(b.bytes(), 0, 48));
    // An end position beyond the bytes yields false, as does position 0, which has nothing before
    // it.
    EXPECT_FALSE(hasRevComponentNameBefore(b.bytes(), end + 100, 48));
}

} // namespace

/*
 * Runs two independent checkers over hand-built runtime records, one looking at property payloads
 * and the other at record bytes, lengths and ids. Both return a verdict and append codes to the
 * caller's Diagnostics, and each test uses a fresh one so that codes from separate calls do not
 * mix. Only the reference checker adds a closing entry when nothing is wrong.
 */
#include "rive_preview/runtime_stream/riv_reference_checker.hpp"
#include "rive_preview/runtime_stream/runtime_safety_checker.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Codes = std::vector<std::string>;

// The stated length is passed apart from the bytes so that a test can make the two disagree.
RuntimeRecord record(std::uint64_t runtimeId, std::vector<std::uint8_t> raw, std::uint64_t byteLength) {
    RuntimeRecord r;
    r.runtimeId = runtimeId;
    r.rawBytes = std::move(raw);
    r.byteLength = byteLength;
    return r;
}

} // namespace

TEST(RecordCheckers, EmptyRecordListsFailAtOnce) {
    Diagnostics a;
    EXPECT_FALSE(RivReferenceChecker().check({}, a));
    EXPECT_EQ(codesOf(a), Codes{"riv_reference_checker.empty_records"});
    Diagnostics b;
    EXPECT_FALSE(RuntimeSafetyChecker().check({}, b));
    EXPECT_EQ(codesOf(b), Codes{"runtime_safety_checker.empty_records"});
}

TEST(RivReferenceChecker, EmptyPayloadsAreErrorsAndTheInfoAlwaysFollows) {
    RuntimeRecord good = record(1, {1, 0}, 2);
    good.rawProperties[4] = {3, 'a', 'b', 'c'};
    Diagnostics ok;
    EXPECT_TRUE(RivReferenceChecker().check({good}, ok));
    EXPECT_EQ(codesOf(ok), Codes{"riv_reference_checker.basic_complete"});

    RuntimeRecord bad = good;
    // Errors are counted per property, not per record: two empty payloads in one record give two
    // entries, while the intact record beside it adds none.
    bad.rawProperties[5] = {};
    bad.rawProperties[9] = {};
    Diagnostics d;
    EXPECT_FALSE(RivReferenceChecker().check({good, bad}, d));
    EXPECT_EQ(codesOf(d), (Codes{"riv_reference_checker.empty_property_bytes",
                                 "riv_reference_checker.empty_property_bytes",
                                 "riv_reference_checker.basic_complete"}));
}

TEST(RuntimeSafetyChecker, FindsMissingBytesLengthMismatchAndRepeatedIds) {
    Diagnostics d;
    // The first record with id 3 is accepted and the two later ones are each reported, giving two
    // entries. The middle record states length 0 for two bytes without a mismatch, since 0 counts
    // as not stated.
    EXPECT_FALSE(RuntimeSafetyChecker().check({record(3, {1, 0}, 2), record(3, {1, 0}, 0), record(3, {1, 0}, 2)}, d));
    EXPECT_EQ(codesOf(d), (Codes{"runtime_safety_checker.duplicate_runtime_id",
                                 "runtime_safety_checker.duplicate_runtime_id"}));

    Diagnostics empty;
    // With no bytes at all, the stated length of 12 is not reported as a mismatch too.
    EXPECT_FALSE(RuntimeSafetyChecker().check({record(0, {}, 12)}, empty));
    EXPECT_EQ(codesOf(empty), Codes{"runtime_safety_checker.empty_record_bytes"});

    Diagnostics mismatch;
    // Length 3 against two bytes is the only error. Both records have id 0, which may repeat.
    EXPECT_FALSE(RuntimeSafetyChecker().check({record(0, {1, 0}, 3), record(0, {1, 0}, 0)}, mismatch));
    EXPECT_EQ(codesOf(mismatch), Codes{"runtime_safety_checker.byte_length_mismatch"});

    Diagnostics clean;
    EXPECT_TRUE(RuntimeSafetyChecker().check({record(1, {1, 0}, 2), record(2, {2, 0}, 2), record(0, {3, 0}, 2),
                                              record(0, {4, 0}, 2)},
                                             clean));
    EXPECT_TRUE(clean.entries().empty());
}

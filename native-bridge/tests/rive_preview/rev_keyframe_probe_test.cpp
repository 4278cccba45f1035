/*
 * Builds small byte streams of linked records and checks what the keyframe probe finds in them.
 * The links run backwards: a keyframe names a keyed property, the property names a keyed object,
 * and the object names an animation block, each by the target's id. The tests start with the byte
 * helpers, go on to whole analyze() runs judged by summary counters and diagnostics, and then take
 * the steps apart: raw records, candidates, ownership, default-value scans and de-duplication.
 * standardChain() supplies a small fully linked stream; tests that append to it include its own
 * counts in their expected numbers.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"

#include "rive_preview/probes/keyframe/rev_keyframe_probe_semantics.hpp"

#include "rive_preview/keyframe_signal_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::keyframe_probe;
using kelvara::test::ProbeBytes;
using KeyFrame = ProbeBytes::KeyFrame;
using Counters = std::map<std::string, std::uint64_t>;

namespace {

// Every printed counter not named in expected must be zero.
void expectCounters(const RevKeyFrameProbeSummary& summary, const Counters& expected) {
    // The printed keys are collected so that the check can run in both directions. The first loop
    // compares each printed counter, and the second catches a key in expected that the table
    // doesn't have, which would otherwise pass unnoticed when misspelled.
    std::set<std::string> seen;
    for (const auto& field : revKeyFrameProbeReportFields()) {
        const auto it = expected.find(field.key);
        // A key absent from expected means zero, so a counter that rises unexpectedly fails even
        // in a test that doesn't mention it.
        const std::uint64_t want = it == expected.end() ? 0 : it->second;
        EXPECT_EQ(summary.*field.member, want) << field.key;
        seen.insert(field.key);
    }
    for (const auto& entry : expected) {
        EXPECT_TRUE(seen.count(entry.first)) << "unknown report key " << entry.first;
    }
}

// Each id below is its header without the last byte, which is how the probe derives a record's
// identity. Keep the pairs in step: a reference written with an id finds its record because the
// first three header bytes match.
const ProbeBytes::Bytes kBlockHeader = {0xA1, 0xA2, 0xA3, 0xA4};
const ProbeBytes::Bytes kBlockId = {0xA1, 0xA2, 0xA3};
const ProbeBytes::Bytes kObjectHeader = {0xB1, 0xB2, 0xB3, 0xB4};
const ProbeBytes::Bytes kObjectId = {0xB1, 0xB2, 0xB3};
const ProbeBytes::Bytes kPropertyHeader = {0xD1, 0xD2, 0xD3, 0xD4};
const ProbeBytes::Bytes kPropertyId = {0xD1, 0xD2, 0xD3};
// The value 1.0 as a little-endian 32-bit IEEE float, 0x3F800000.
const ProbeBytes::Bytes kFloatOne = {0x00, 0x00, 0x80, 0x3F};

// Sets the reference, a one-byte frame field and a four-byte value, and leaves the type key and
// header at the fixture's defaults. The frame argument goes in as a raw byte, so a value below 128
// reads back as the same number when decoded as a varint.
KeyFrame doubleKeyFrame(const ProbeBytes::Bytes& ref, std::uint8_t frame) {
    KeyFrame kf;
    kf.keyedPropertyRef = ref;
    kf.frame = ProbeBytes::Bytes{frame};
    kf.value = kFloatOne;
    return kf;
}

// Block "Idle", its keyed object, keyed property and one Double keyframe, all with 4-byte headers.
ProbeBytes standardChain(std::uint64_t propertyKey = 13, const ProbeBytes::Bytes& animationRef = kBlockId) {
    // Each record refers to the id of the one before it, so the chain is closed from keyframe to
    // block. Passing another animationRef breaks just the link from keyed object to block, and
    // propertyKey changes what the property is taken to animate without touching any link.
    ProbeBytes b;
    b.fill().animationBlock(kBlockHeader, "Idle").fill();
    b.keyedObject(kObjectHeader, animationRef).fill();
    b.keyedProperty(kPropertyHeader, kObjectId, propertyKey).fill();
    b.keyFrame(doubleKeyFrame(kPropertyId, 0x0C)).fill();
    return b;
}

RevKeyFrameProbeSummary analyze(const ProbeBytes& b, Diagnostics& d) {
    return RevKeyFrameProbe().analyze(b.bytes(), d);
}

// For tests that look at the counters alone; the diagnostics are collected and dropped.
RevKeyFrameProbeSummary analyze(const ProbeBytes& b) {
    Diagnostics d;
    return analyze(b, d);
}

const BlockLocator& noBlocks() {
    // Both objects are static because the locator is handed out by reference and is built from the
    // list, so neither may end with the call. The list has to be declared first.
    static const RawAnimationBlockList kNone;
    static const BlockLocator kLocator(kNone);
    return kLocator;
}

} // namespace

// ---------------------------------------------------------------------------
// Byte helpers

TEST(RevKeyFrameProbeBytes, DecodeUVarBytesExactly) {
    // The range given by start and count must hold exactly one varint. For example 0x81 0x01
    // decodes to 1 + (1 << 7) = 129, but the same two bytes with a trailing 0x00 inside the range
    // are refused. An empty range, a start at the end and a last byte with its continuation bit
    // set fail too. Nine 0xFF bytes give 63 bits and the final 0x01 the 64th, which makes the
    // largest accepted value.
    struct Case {
        Bytes bytes;
        std::uint64_t start, count;
        bool ok;
        std::uint64_t value;
    } cases[] = {
        {{0x81, 0x01}, 0, 2, true, 129},
        {{0x81, 0x01, 0x00}, 0, 3, false, 129},
        {{0x05}, 0, 1, true, 5},
        {{0x05}, 0, 0, false, 0},
        {{0x05}, 1, 1, false, 0},
        {{0x81}, 0, 1, false, 1},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0, 10, true, ~0ull},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00}, 0, 11, false, 0},
    };
    for (const auto& c : cases) {
        std::uint64_t value = 77;
        EXPECT_EQ(decodeUVarBytesExactly(c.bytes, c.start, c.count, value), c.ok) << c.count;
        // The value is compared just on success, so the value column in the failing rows documents
        // no promise about what the output holds after a refusal.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(RevKeyFrameProbeBytes, ReadLengthCodedField) {
    // The leading 0xFF is there so that the field starts at offset 1 and the returned offsets can
    // be seen to be absolute. Key 0x48 is 72, the length byte sits at 2, and the two payload bytes
    // span 3 to 5 with the end exclusive.
    const Bytes ok = {0xFF, 0x48, 0x02, 0xAA, 0xBB};
    const auto field = readLengthCodedField(ok, 1);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->key, 72u);
    EXPECT_EQ(field->lengthOffset, 2u);
    EXPECT_EQ(field->valueStart, 3u);
    EXPECT_EQ(field->valueEnd, 5u);
    EXPECT_EQ(field->length, 2u);

    EXPECT_FALSE(readLengthCodedField(Bytes{0x48, 0x41}, 0)) << "length 65";
    EXPECT_FALSE(readLengthCodedField(Bytes{0x48, 0x02, 0xAA}, 0)) << "payload cut short";
    EXPECT_FALSE(readLengthCodedField(Bytes{0x48}, 0)) << "no length byte";
    EXPECT_FALSE(readLengthCodedField(Bytes{0xC8, 0x80}, 0)) << "key runs off the end";
    EXPECT_FALSE(readLengthCodedField(ok, 5));
    // 0xC8 0x00 is a two-byte spelling of 72, since the second byte adds nothing above the low
    // seven bits. A reader that compared single bytes with 0x48 would miss it. The zero length
    // that follows is valid and leaves valueStart equal to valueEnd.
    const auto empty = readLengthCodedField(Bytes{0xC8, 0x00, 0x00}, 0);
    ASSERT_TRUE(empty) << "overlong key, empty payload";
    EXPECT_EQ(empty->key, 72u);
    EXPECT_EQ(empty->valueStart, empty->valueEnd);
}

TEST(RevKeyFrameProbeBytes, HexAndOccurrences) {
    const Bytes bytes = {0x0A, 0xFF, 0x1A, 0x1A, 0x1A};
    EXPECT_EQ(bytesToHex(bytes, 0, 2), "0aff");
    // An end past the data is cut back to the data size, and a start past it gives an empty string
    // instead of a failure.
    EXPECT_EQ(bytesToHex(bytes, 3, 99), "1a1a");
    EXPECT_EQ(bytesToHex(bytes, 2, 2), "");
    EXPECT_EQ(bytesToHex(bytes, 9, 12), "");
    // Matches may overlap: the three 0x1A bytes at 2 to 4 hold the pair at both 2 and 3. With the
    // end at 4 the match at 3 drops out, because it would need the byte at 4 and a match must
    // finish inside the range.
    EXPECT_EQ(iterEncodedOffsets(bytes, {0x1A, 0x1A}, 0, 5), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(iterEncodedOffsets(bytes, {0x1A, 0x1A}, 3, 5), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(iterEncodedOffsets(bytes, {0x1A, 0x1A}, 0, 4), (std::vector<std::uint64_t>{2}));
    // An empty pattern matches nowhere, not at each position.
    EXPECT_TRUE(iterEncodedOffsets(bytes, {}, 0, 5).empty());
    EXPECT_TRUE(iterEncodedOffsets(bytes, {0x1A}, 5, 5).empty());
}

// ---------------------------------------------------------------------------
// Whole-probe results

TEST(RevKeyFrameProbe, EmptyOrNeutralBytesGiveZerosAndNoDiagnostics) {
    // No bytes, a single byte and a longer run cover the bounds checks at the start and end of the
    // scans. The empty diagnostics list shows that the completion entry depends on something
    // having been accepted, not on the probe having run.
    for (const std::size_t size : {0u, 1u, 300u}) {
        Diagnostics d;
        const auto summary = analyze(ProbeBytes().fill(size), d);
        expectCounters(summary, {});
        EXPECT_FALSE(summary.revSingleNameManyRawAnimationDropApplied);
        EXPECT_EQ(summary.revRawUniqueAnimationBlockNames, 0u);
        EXPECT_TRUE(d.entries().empty());
    }
}

TEST(RevKeyFrameProbe, ChainVariants) {
    // The counters that come out the same in all three variants. They count the records and the
    // links from keyframe to property and from property to object, which hold even when the object
    // names no existing block.
    const Counters raw = {
        {"revTimelineAnimationBlocks", 1},
        {"revRawLengthCodedKeyedObjects", 1},
        {"revRawLengthCodedKeyedProperties", 1},
        {"revRawUniqueAnimationRefsFromKeyedObjects", 1},
        {"revRawKeyedPropertiesWithKnownKeyedObject", 1},
        {"revRawKeyedPropertyRefsHeader4", 1},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeader4", 1},
        {"revLengthCodedFieldCandidates", 1},
        {"revLengthCodedCandidatesInsideRawBlocks", 1},
        {"revTimelineKeyedObjectBlocks", 1},
        {"revTimelineKeyedPropertyBlocks", 1},
        {"revTimelineExplicitOwnedKeyFrames", 1},
        {"revAcceptedLengthCodedKeyFrames", 1},
        {"revTimelineOwnedKeyFrames", 1},
        {"revTimelineUniqueKeyedObjectRefs", 1},
        {"revTimelineAcceptedKeyedObjectRefs", 1},
        {"revTimelineUniqueKeyedPropertyRefs", 1},
    };
    // Lays the extra entries over a copy of raw, replacing a value when the key is already there,
    // so raw itself stays unchanged for the next variant.
    auto with = [&](Counters extra) {
        Counters all = raw;
        for (const auto& e : extra) {
            all[e.first] = e.second;
        }
        return all;
    };
    // These depend on the link from keyed object to block, so the unknown-animation variant has to
    // leave them at zero.
    const Counters ownedChain = {
        {"revRawKeyedObjectsWithKnownAnimation", 1},
        {"revRawKnownAnimationKeyedObjectsHeader4", 1},
        {"revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects", 1},
        {"revTimelineUniqueAnimationRefs", 1},
    };
    // withKnownAnimation has a column of its own because that counter is not in the printed table
    // and expectCounters() can't see it.
    struct Case {
        const char* name;
        ProbeBytes bytes;
        Counters expected;
        std::uint64_t withKnownAnimation;
    };
    Counters standard = with(ownedChain);
    standard["revTimelineAcceptedNonDrawTargetKeyedObjectRefs"] = 1;
    // Property key 121 makes the same chain a draw-target one. The accepted object moves from the
    // non-draw-target counter to the draw-target one, and the property is counted as well; nothing
    // else differs from the standard row.
    Counters drawTarget = with(ownedChain);
    drawTarget["revTimelineAcceptedDrawTargetKeyedObjectRefs"] = 1;
    drawTarget["revTimelineDrawTargetKeyedPropertyRefs"] = 1;
    // A keyed object naming no block is not owned, but its 4-byte header still
    // gets it accepted; the block stays unreferenced and the property unresolved.
    const Counters unknownAnimation = with({
        {"revRawKeyedObjectsWithUnknownAnimation", 1},
        {"revTimelineAcceptedNonDrawTargetKeyedObjectRefs", 1},
        {"revTimelineUnreferencedNamedAnimationBlocks", 1},
        {"revTimelineUnresolvedProperties", 1},
    });
    Case cases[] = {
        {"standard", standardChain(), standard, 1},
        {"draw target", standardChain(121), drawTarget, 1},
        {"unknown animation", standardChain(13, {0xA9, 0xA9, 0xA9}), unknownAnimation, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = analyze(c.bytes);
        expectCounters(summary, c.expected);
        EXPECT_EQ(summary.revRawUniqueAnimationBlockNames, 1u);
        // The keyframe is accepted in each variant, but in the unknown-animation row this is 0:
        // accepting a keyframe through its property doesn't require that the object's animation is
        // known.
        EXPECT_EQ(summary.revTimelineOwnedKeyFramesWithKnownAnimation, c.withKnownAnimation);
        EXPECT_FALSE(summary.revSingleNameManyRawAnimationDropApplied);
    }
}

TEST(RevKeyFrameProbe, DiagnosticsReportAcceptedAndDiscardedKeyFrames) {
    Diagnostics accepted;
    analyze(standardChain(), accepted);
    ASSERT_EQ(accepted.entries().size(), 1u);
    EXPECT_EQ(accepted.entries()[0].severity, DiagnosticSeverity::info);
    EXPECT_EQ(accepted.entries()[0].code, "deep_inspect.rev_keyframe_probe.complete");
    EXPECT_EQ(accepted.entries()[0].message,
              "rev KeyFrame probe accepted 1 KeyFrames, 1 KeyedProperty records, and 1 KeyedObject records "
              "through closed ownership evidence");

    // Two more standard keyframes naming a keyed property that does not exist.
    ProbeBytes b = standardChain();
    // These two have different frame numbers, 1 and 2, so they are not merged as copies of one
    // keyframe. Together with the chain's own keyframe there are 3 explicit candidates, of which 1
    // is owned and 2 are discarded.
    b.keyFrame(doubleKeyFrame({0xC9, 0xC9, 0xC9}, 1)).fill().keyFrame(doubleKeyFrame({0xC9, 0xC9, 0xC9}, 2)).fill();
    Diagnostics both;
    const auto summary = analyze(b, both);
    EXPECT_EQ(summary.revAcceptedExplicitValueKeyFrames, 3u);
    EXPECT_EQ(summary.revAcceptedLengthCodedKeyFrames, 1u);
    EXPECT_EQ(summary.revDiscardedUnownedKeyFrames, 2u);
    // The order is part of the expectation: the info entry comes first and the warning about
    // discarded keyframes follows it.
    ASSERT_EQ(both.entries().size(), 2u);
    EXPECT_EQ(both.entries()[0].code, "deep_inspect.rev_keyframe_probe.complete");
    EXPECT_EQ(both.entries()[1].severity, DiagnosticSeverity::warning);
    EXPECT_EQ(both.entries()[1].code, "deep_inspect.rev_keyframe_probe.discarded_unowned");
    EXPECT_EQ(both.entries()[1].message,
              "rev KeyFrame probe discarded 2 candidate KeyFrames whose KeyedProperty ownership could not be closed");

    // Accepted keyed records without any keyframe still get the info entry.
    ProbeBytes noFrames;
    // The object names a block id that this stream doesn't contain. It is accepted all the same
    // because of its 4-byte header, and that one record is enough for the completion entry.
    noFrames.fill().keyedObject(kObjectHeader, kBlockId).fill();
    Diagnostics onlyRecords;
    analyze(noFrames, onlyRecords);
    ASSERT_EQ(onlyRecords.entries().size(), 1u);
    EXPECT_EQ(onlyRecords.entries()[0].message,
              "rev KeyFrame probe accepted 0 KeyFrames, 0 KeyedProperty records, and 1 KeyedObject records "
              "through closed ownership evidence");
}

TEST(RevKeyFrameProbe, ReportKeyTable) {
    // Every counter but the three unprinted ones, once each, in record order.
    const auto& fields = revKeyFrameProbeReportFields();
    // A fatal check, because the fixed indexes further down, up to 56, would otherwise read past a
    // shorter table.
    ASSERT_EQ(fields.size(), 57u);
    std::set<std::string> keys;
    RevKeyFrameProbeSummary s;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_TRUE(keys.insert(fields[i].key).second) << fields[i].key;
        // Each counter gets a number of its own before any is read back. If entries 4 and 9
        // pointed to the same member, the later write would leave 10 in it and entry 4 would fail
        // its comparison with 5.
        s.*fields[i].member = i + 1;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(s.*fields[i].member, i + 1) << fields[i].key << " shares its counter";
    }
    EXPECT_STREQ(fields[0].key, "revTimelineAnimationBlocks");
    // The key and the member name differ here on purpose of the table: the value printed as
    // explicit owned keyframes is the accepted explicit-value counter. Renaming either one alone
    // must keep this pairing.
    EXPECT_EQ(fields[29].member, &RevKeyFrameProbeSummary::revAcceptedExplicitValueKeyFrames);
    EXPECT_STREQ(fields[29].key, "revTimelineExplicitOwnedKeyFrames");
    EXPECT_STREQ(fields[56].key, "revSingleNameManyRawAnimationDroppedKeyFrames");
    // These two members were never reached through the table, so they still hold their initial
    // zero after the writes above.
    EXPECT_EQ(s.revRawUniqueAnimationBlockNames, 0u);
    EXPECT_EQ(s.revTimelineOwnedKeyFramesWithKnownAnimation, 0u);

    // Additional keys that repeat counters under other names; three of them read the
    // keyed-property count. Adding a key to the further list needs an entry here, since both the
    // size and each name are checked.
    const std::map<std::string, std::uint64_t RevKeyFrameProbeSummary::*> further = {
        {"revTimelineOwnedProperties", &RevKeyFrameProbeSummary::revTimelineKeyedPropertyBlocks},
        {"revTimelineExplicitOwnedProperties", &RevKeyFrameProbeSummary::revTimelineKeyedPropertyBlocks},
        {"revTimelineResolvedProperties", &RevKeyFrameProbeSummary::revTimelineKeyedPropertyBlocks},
        {"revAcceptedExplicitValueKeyFrames", &RevKeyFrameProbeSummary::revAcceptedExplicitValueKeyFrames},
        {"revTimelineResolvedKeyFrames", &RevKeyFrameProbeSummary::revTimelineOwnedKeyFrames},
    };
    ASSERT_EQ(revKeyFrameProbeFurtherReportKeys().size(), further.size());
    for (const auto& field : revKeyFrameProbeFurtherReportKeys()) {
        ASSERT_TRUE(further.count(field.key)) << field.key;
        EXPECT_EQ(field.member, further.at(field.key)) << field.key;
    }
}

// ---------------------------------------------------------------------------
// Raw animation blocks and keyed records

TEST(RevKeyFrameProbeRaw, AnimationBlockNames) {
    // Each row is placed behind a valid type key, 4-byte header and field 54, so the name field
    // and the bytes after it alone decide whether a block is found.
    struct Case {
        const char* name;
        ProbeBytes::Bytes nameField;  // name key, length and name bytes
        ProbeBytes::Bytes tail;
        bool block;
    };
    // A name counts as a block name when a known key follows closely enough. Here 73 stands three
    // bytes after the name, well inside its window.
    const ProbeBytes::Bytes marker73 = {0xFF, 0xFF, 0xFF, 73};
    // The size is stored in one byte, which is a complete varint just for names below 128 bytes.
    // The longest name used here has 81.
    auto nameField = [](const std::string& name) {
        ProbeBytes::Bytes f = {55, static_cast<std::uint8_t>(name.size())};
        f.insert(f.end(), name.begin(), name.end());
        return f;
    };
    // The windows are counted from the first byte after the name. Sixteen filler bytes put 73 at
    // index 16, just outside its 16-byte window; 79 put 57 at index 79, the last place in its
    // 80-byte window; and 80 put 59 one place too far.
    ProbeBytes::Bytes tail73Far(16, 0xFF);
    tail73Far.push_back(73);
    ProbeBytes::Bytes tail57Far(79, 0xFF);
    tail57Far.push_back(57);
    ProbeBytes::Bytes tail59TooFar(80, 0xFF);
    tail59TooFar.push_back(59);
    const Case cases[] = {
        {"Idle1 with a 73 three bytes on", nameField("Idle1"), marker73, true},
        {"no marker", nameField("Idle1"), ProbeBytes::Bytes(100, 0xFF), false},
        {"73 beyond 16 bytes", nameField("Idle1"), tail73Far, false},
        {"57 within 80 bytes", nameField("Idle1"), tail57Far, true},
        {"59 beyond 80 bytes", nameField("Idle1"), tail59TooFar, false},
        {"length 81", nameField(std::string(81, 'a')), marker73, false},
        {"two-byte length", {55, 0x85, 0x01, 'a', 'b', 'c', 'd', 'e'}, marker73, false},
        {"hyphen first", nameField("-ab"), marker73, false},
        {"number sign", nameField("#1"), marker73, true},
        {"underscore", nameField("_x"), marker73, true},
        {"plus sign", nameField("a+b"), marker73, false},
        {"high bytes", nameField("\xC3\xA9t\xC3\xA9"), marker73, true},
        {"punctuation", nameField("[a] (b), c.d/e?f&g'h"), marker73, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeBytes b;
        b.fill().raw({31}).raw(kBlockHeader).field(54, {0x00}).raw(c.nameField).raw(c.tail);
        EXPECT_EQ(findRawAnimationBlocks(b.bytes()).size(), c.block ? 1u : 0u);
    }
}

TEST(RevKeyFrameProbeRaw, TypeKeyAndHeaderChoice) {
    // Varies the bytes in front of a fixed valid name. The expected typeOffset and headerHex show
    // which type key and which header length the search settled on; they are not looked at when no
    // block is expected.
    struct Case {
        const char* name;
        ProbeBytes prefix;  // everything before the name key
        bool block;
        std::uint64_t typeOffset;
        std::string headerHex;
    };
    // Starts each prefix with type key 31 at offset 0, so an expected typeOffset of 0 means this
    // first key was chosen.
    auto header = [](std::initializer_list<int> bytes) { return ProbeBytes().raw({31}).raw(bytes); };
    // The first prefix is 1 + 7 + 87 = 95 bytes long, the farthest a type key may lie before the
    // name key; one more filler byte loses it. A 4-byte header is preferred over a shorter one:
    // with A1 A2 54 0 54 0 the second 54 ends a 4-byte header, so the first 54 and its 0 become
    // header bytes and print as 3600. Without a 4-byte choice the earliest field wins, and headers
    // of 0 or 1 byte are refused.
    const Case cases[] = {
        {"type key 95 bytes back", header({0xA1, 0xA2, 0xA3, 0xA4, 54, 1, 0}).fill(87), true, 0, "a1a2a3a4"},
        {"type key 96 bytes back", header({0xA1, 0xA2, 0xA3, 0xA4, 54, 1, 0}).fill(88), false, 0, ""},
        {"nearer type key wins",
         header({0xA1, 0xA2, 0xA3, 0xA4, 54, 1, 0}).raw({31, 0xB1, 0xB2, 0xB3, 0xB4, 54, 1, 0}), true, 8,
         "b1b2b3b4"},
        {"farther type key when the nearer has no field",
         header({0xA1, 0xA2, 0xA3, 0xA4, 54, 1, 0}).raw({31, 0xB1, 0xB2, 0xFF}), true, 0, "a1a2a3a4"},
        {"3 and 5 byte headers: the earlier", header({0xA1, 0xA2, 0xA3, 54, 0, 54, 0}), true, 0, "a1a2a3"},
        {"2 and 4 byte headers: the 4-byte", header({0xA1, 0xA2, 54, 0, 54, 0}), true, 0, "a1a23600"},
        {"field right after the type key", header({54, 0}), false, 0, ""},
        {"1-byte header", header({0xA1, 54, 0}), false, 0, ""},
        {"2-byte header", header({0xA1, 0xA2, 54, 0}), true, 0, "a1a2"},
        {"overlong fps key", header({0xA1, 0xA2, 0xA3, 0xA4, 0xB6, 0x00, 0x01, 0x00}), true, 0, "a1a2a3a4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeBytes b = c.prefix;
        b.raw({55, 4}).text("Idle").raw({73});
        const auto blocks = findRawAnimationBlocks(b.bytes());
        ASSERT_EQ(blocks.size(), c.block ? 1u : 0u);
        if (c.block) {
            EXPECT_EQ(blocks[0].typeOffset, c.typeOffset);
            EXPECT_EQ(blocks[0].headerHex, c.headerHex);
            // Dropping two hex digits removes one byte, so a 2-byte header still leaves a one-byte
            // id.
            EXPECT_EQ(blocks[0].idHex, c.headerHex.substr(0, c.headerHex.size() - 2));
            EXPECT_EQ(blocks[0].name, "Idle");
            // The name starts two bytes after its key because both the key 55 and the length 4
            // take one byte each.
            EXPECT_EQ(blocks[0].nameStart, blocks[0].nameKeyOffset + 2);
        }
    }
}

TEST(RevKeyFrameProbeRaw, BlocksAreDedupedAndEndAtTheNextKeptBlock) {
    // Two names behind one type key and header make one block.
    ProbeBytes b;
    b.raw({31}).raw(kBlockHeader).field(54, {0}).raw({55, 4}).text("Idle").raw({73, 55, 4}).text("walk").raw({73});
    RevKeyFrameProbeSummary summary;
    const auto kept = dedupeRawAnimationBlocks(findRawAnimationBlocks(b.bytes()), b.size(), summary);
    ASSERT_EQ(kept.blocks.size(), 1u);
    EXPECT_EQ(kept.blocks[0].name, "Idle");
    EXPECT_EQ(kept.blocks[0].blockEnd, b.size());
    EXPECT_EQ(summary.revTimelineAnimationBlocks, 1u);
    EXPECT_EQ(summary.revRawUniqueAnimationBlockNames, 1u);

    // The entries are filled by hand to separate the parts of the identity. The third repeats the
    // offset and id of the first and is dropped although its name differs; the fourth shares the
    // offset but has another id and stays. The name therefore plays no part in the comparison.
    RawAnimationBlockList found(4);
    found[0].typeOffset = 50, found[0].idHex = "aa", found[0].name = "x";
    found[1].typeOffset = 10, found[1].idHex = "bb", found[1].name = "y";
    found[2].typeOffset = 50, found[2].idHex = "aa", found[2].name = "z";
    found[3].typeOffset = 50, found[3].idHex = "cc", found[3].name = "x";
    const auto result = dedupeRawAnimationBlocks(found, 200, summary);
    // The kept list preserves the order found. Each block ends where the next kept one starts, so
    // the offsets 50, 10, 50 give the ends 10, 50 and finally the data size 200.
    ASSERT_EQ(result.blocks.size(), 3u);
    EXPECT_EQ(result.blocks[0].blockEnd, 10u) << "the next kept block's offset, even when smaller";
    EXPECT_EQ(result.blocks[1].blockEnd, 50u);
    EXPECT_EQ(result.blocks[2].blockEnd, 200u);
    // Indexes are given after the duplicates are gone, so the fourth entry found becomes index 2.
    EXPECT_EQ(result.blocks[2].index, 2u);
    // The kept names are x, y and x, so two are unique. The summary is the one used above, where
    // this counter was 1, which shows that the count is set and not added to.
    EXPECT_EQ(summary.revRawUniqueAnimationBlockNames, 2u);
}

TEST(RevKeyFrameProbeRaw, BlockLocatorFindsTheFirstBlockInListOrder) {
    // The ranges overlap on purpose and are not sorted by offset. Offset 10 lies in both of the
    // first two blocks and belongs to the first in the list, while 30 is past the end of block 0
    // and inside block 1. Block 2 ends before it starts and must never be returned.
    RawAnimationBlockList blocks(3);
    blocks[0].typeOffset = 10, blocks[0].blockEnd = 30;
    blocks[1].typeOffset = 5, blocks[1].blockEnd = 40;
    blocks[2].typeOffset = 30, blocks[2].blockEnd = 20;  // empty range
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].index = i;
    }
    const BlockLocator locator(blocks);
    // The pairs are an offset and the index of its block, with -1 for no block. They sit on both
    // sides of each boundary, since starts are inclusive and ends exclusive.
    const std::pair<std::uint64_t, int> expected[] = {{4, -1}, {5, 1}, {9, 1}, {10, 0}, {29, 0},
                                                      {30, 1}, {39, 1}, {40, -1}, {1000, -1}};
    for (const auto& [offset, index] : expected) {
        const RawAnimationBlock* found = locator.find(offset);
        if (index < 0) {
            EXPECT_EQ(found, nullptr) << offset;
        } else {
            ASSERT_NE(found, nullptr) << offset;
            EXPECT_EQ(found->index, static_cast<std::uint64_t>(index)) << offset;
        }
    }
}

TEST(RevKeyFrameProbeRaw, KeyedRecordHeaders) {
    // The same header lengths are tried on keyed properties and keyed objects, as both scans share
    // the bounds: nothing for 0 or 1 byte, and a candidate from 2 up to the 16 bytes tried here.
    struct Case {
        std::size_t headerBytes;
        std::size_t candidates;
        std::string idHex;
    } cases[] = {{0, 0, ""}, {1, 0, ""}, {2, 1, "d1"}, {4, 1, "d1d2d3"}, {16, 1, "d1d2d3d4d5d6d7d8d9dadbdcdddedf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headerBytes);
        ProbeBytes::Bytes header;
        for (std::size_t i = 0; i < c.headerBytes; ++i) {
            header.push_back(static_cast<std::uint8_t>(0xD1 + i));
        }
        ProbeBytes kp;
        // Key 300 doesn't fit in seven bits, so it is stored as the two bytes 0xAC 0x02 and checks
        // that the whole varint is decoded.
        kp.fill().keyedProperty(header, kObjectId, 300).fill();
        const auto properties = scanLengthCodedKeyedPropertyCandidates(kp.bytes());
        ASSERT_EQ(properties.size(), c.candidates);
        ProbeBytes ko;
        ko.fill().keyedObject(header, kBlockId).fill();
        const auto objects = scanLengthCodedKeyedObjectCandidates(ko.bytes());
        ASSERT_EQ(objects.size(), c.candidates);
        if (c.candidates == 1) {
            EXPECT_EQ(properties[0].idHex, c.idHex);
            // The offset is that of the type key, which comes right after the four bytes that
            // fill() writes by default.
            EXPECT_EQ(properties[0].offset, 4u);
            EXPECT_EQ(properties[0].keyedObjectRefHex, "b1b2b3");
            EXPECT_EQ(properties[0].propertyKey, 300u);
            EXPECT_EQ(properties[0].headerHex.size(), 2 * c.headerBytes);
            EXPECT_EQ(objects[0].idHex, c.idHex);
            EXPECT_EQ(objects[0].objectIdHex, "07");
            EXPECT_EQ(objects[0].animationRefHex, "a1a2a3");
        }
    }
}

TEST(RevKeyFrameProbeRaw, EmptyReferencesAreNotCandidates) {
    // Covers each field a keyed record needs: an empty animation reference, an empty third
    // argument, an empty object reference, and a property key whose single byte announces another
    // that isn't there. The last one is written by hand because it needs an invalid varint in
    // field 53.
    ProbeBytes b;
    b.fill().keyedObject(kObjectHeader, {}).fill().keyedObject(kObjectHeader, kBlockId, {}).fill();
    b.keyedProperty(kPropertyHeader, {}).fill();
    b.raw({26}).raw(kPropertyHeader).field(71, kObjectId).field(53, {0x81}).fill();  // key not one exact varint
    EXPECT_TRUE(scanLengthCodedKeyedObjectCandidates(b.bytes()).empty());
    EXPECT_TRUE(scanLengthCodedKeyedPropertyCandidates(b.bytes()).empty());
}

TEST(RevKeyFrameProbeRaw, LaterKeyedObjectWithTheSameIdentityWins) {
    // Both keyed objects are b1b2b3: the first names the block, the later does not.
    ProbeBytes b;
    b.fill().animationBlock(kBlockHeader, "Idle").fill();
    b.keyedObject(kObjectHeader, kBlockId).fill().keyedObject(kObjectHeader, {0xA9}).fill();
    b.keyedProperty(kPropertyHeader, kObjectId).fill();
    const auto s = analyze(b);
    // The raw counters go by record, so both objects are counted, one under each heading. Looking
    // up the property's reference goes by id and finds the later object, whose animation a9 has no
    // block, and so the last counter stays at 0.
    EXPECT_EQ(s.revRawKeyedObjectsWithKnownAnimation, 1u);
    EXPECT_EQ(s.revRawKeyedObjectsWithUnknownAnimation, 1u);
    EXPECT_EQ(s.revRawUniqueAnimationRefsFromKeyedObjects, 2u);
    EXPECT_EQ(s.revRawKeyedPropertiesWithKnownKeyedObject, 1u);
    EXPECT_EQ(s.revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects, 0u);
}

TEST(RevKeyFrameProbeRaw, HeaderBuckets) {
    // Keyed objects naming the block with headers of 3, 4, 6, 10 and 13 bytes,
    // and a keyed property for each of them.
    ProbeBytes b;
    b.fill().animationBlock(kBlockHeader, "Idle").fill();
    // One length for each bucket: under 4, exactly 4, 5 to 8, 9 to 12, and over 12. The header
    // bytes all start at 0xA0, but the ids have lengths of 2, 3, 5, 9 and 12 bytes and so remain
    // distinct.
    for (std::size_t length : {3u, 4u, 6u, 10u, 13u}) {
        ProbeBytes::Bytes header;
        for (std::size_t i = 0; i < length; ++i) {
            header.push_back(static_cast<std::uint8_t>(0xA0 + i));
        }
        const ProbeBytes::Bytes id(header.begin(), header.end() - 1);
        b.keyedObject(header, kBlockId).fill();
        // Two properties refer to each object so that references and unique references can be told
        // apart: each bucket must show 2 of the former and 1 of the latter.
        b.keyedProperty(kPropertyHeader, id).fill().keyedProperty({0xD5, 0xD6, 0xD7, 0xD8}, id).fill();
    }
    const auto s = analyze(b);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeaderLt4, 1u);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeader4, 1u);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeader5To8, 1u);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeader9To12, 1u);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeaderGt12, 1u);
    for (auto member : {&RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeaderLt4,
                        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader4,
                        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader5To8,
                        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader9To12,
                        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeaderGt12}) {
        EXPECT_EQ(s.*member, 2u);
    }
    for (auto member : {&RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4,
                        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader4,
                        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8,
                        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12,
                        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12}) {
        EXPECT_EQ(s.*member, 1u);
    }
    // Five objects are reached through properties, but they all name the same block.
    EXPECT_EQ(s.revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects, 1u);
}

// ---------------------------------------------------------------------------
// Length-coded keyframe candidates

TEST(RevKeyFrameProbeCandidates, FieldRuns) {
    using Order = std::vector<std::string>;
    // The expected values describe the first candidate. With a count of 0 the other columns are
    // not checked.
    struct Case {
        const char* name;
        ProbeBytes bytes;
        std::size_t count;
        std::uint64_t header;
        std::optional<std::uint64_t> frame;
        std::string frameHex;
        std::string refHex;
        Order order;
    };
    // Builds one keyframe between fillers from the optional parts. A missing frame or value leaves
    // the whole field out, which differs from an empty field: the string row passes with an empty
    // value.
    auto kf = [](std::uint64_t type, std::optional<ProbeBytes::Bytes> frame, std::optional<ProbeBytes::Bytes> value,
                 bool interpolation = false, bool interpolator = false) {
        KeyFrame k;
        k.typeKey = type;
        k.keyedPropertyRef = {0xD1, 0xD2};
        k.frame = std::move(frame);
        k.value = std::move(value);
        k.interpolation = interpolation;
        k.interpolator = interpolator;
        return ProbeBytes().fill().keyFrame(k).fill();
    };
    const ProbeBytes::Bytes frame12 = {0x0C};
    const Order kpFrameValue = {"keyedPropertyId", "frame", "value"};
    // The permitted value length depends on the type: a Double with 2 bytes and a uint with 9 are
    // refused, while a color with 3 is accepted. A missing frame field reads as frame 0, but one
    // that isn't a single varint leaves the frame unset and keeps its hex. In the row with runs at
    // 2 and 4, the first 0x48 could start a reference holding 48 00, yet the second one is used
    // because it makes the header 4 bytes, which leaves the reference empty.
    const Case cases[] = {
        {"double", kf(30, frame12, kFloatOne), 1, 4, 12, "0c", "d1d2", kpFrameValue},
        {"2-byte double value", kf(30, frame12, ProbeBytes::Bytes{1, 2}), 0, 0, {}, "", "", {}},
        {"frame not one varint", kf(30, ProbeBytes::Bytes{0x0C, 0x00}, kFloatOne), 1, 4, std::nullopt, "0c00",
         "d1d2", kpFrameValue},
        {"no frame", kf(30, std::nullopt, kFloatOne), 1, 4, 0, "", "d1d2", {"keyedPropertyId", "value"}},
        {"interpolator without interpolation", kf(30, frame12, kFloatOne, false, true), 0, 0, {}, "", "", {}},
        {"interpolation and interpolator", kf(30, frame12, kFloatOne, true, true), 1, 4, 12, "0c", "d1d2",
         {"keyedPropertyId", "frame", "interpolation", "interpolatorId", "value"}},
        {"bool with 1-byte value", kf(84, std::nullopt, ProbeBytes::Bytes{1}), 1, 4, 0, "", "d1d2",
         {"keyedPropertyId", "value"}},
        {"string with empty value", kf(142, std::nullopt, ProbeBytes::Bytes{}), 1, 4, 0, "", "d1d2",
         {"keyedPropertyId", "value"}},
        {"uint with 9-byte value", kf(450, std::nullopt, ProbeBytes::Bytes(9, 1)), 0, 0, {}, "", "", {}},
        {"color with 3-byte value", kf(37, std::nullopt, ProbeBytes::Bytes{1, 2, 3}), 1, 4, 0, "", "d1d2",
         {"keyedPropertyId", "value"}},
        // Runs at 2 and 4 bytes after the type key: the 4-byte one wins.
        {"runs at 2 and 4", ProbeBytes().raw({0x1E, 0xE1, 0xE2, 0x48, 0x02, 0x48, 0x00, 0x46, 0x04, 0, 0, 0x80, 0x3F}),
         1, 4, 0, "", "", {"keyedPropertyId", "value"}},
        // Runs at 2 and 5 bytes: the first one.
        {"runs at 2 and 5",
         ProbeBytes().raw({0x1E, 0xE1, 0xE2, 0x48, 0x03, 0xE3, 0x48, 0x00, 0x46, 0x04, 0, 0, 0x80, 0x3F}), 1, 2, 0, "",
         "e34800", {"keyedPropertyId", "value"}},
        {"field 16 bytes on", ProbeBytes().raw({0x1E}).fill(16).field(72, {0xD1}).field(70, kFloatOne), 1, 16, 0, "",
         "d1", {"keyedPropertyId", "value"}},
        {"field 17 bytes on", ProbeBytes().raw({0x1E}).fill(17).field(72, {0xD1}).field(70, kFloatOne), 0, 0, {}, "",
         "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = scanLengthCodedKeyFrameCandidates(c.bytes.bytes(), noBlocks());
        ASSERT_EQ(found.size(), c.count);
        if (c.count == 0) {
            continue;
        }
        const auto& k = found[0];
        EXPECT_EQ(keyframeHeaderLength(k), c.header);
        EXPECT_EQ(k.frame, c.frame);
        EXPECT_EQ(k.frameHex, c.frameHex);
        EXPECT_EQ(k.keyedPropertyRefHex, c.refHex);
        EXPECT_EQ(k.fields.orderNames(), c.order);
        // These candidates carry an explicit value, and with no blocks to search, none can be
        // placed in one.
        EXPECT_FALSE(k.defaultValue);
        EXPECT_FALSE(k.blockIndex);
    }

    const auto one = scanLengthCodedKeyFrameCandidates(kf(30, frame12, kFloatOne).bytes(), noBlocks());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].offset, 4u);
    EXPECT_EQ(one[0].typeName, "KeyFrameDouble");
    EXPECT_EQ(one[0].valueHex, "0000803f");
    EXPECT_EQ(one[0].valueLength, 4u);
    // The span adds the type key, the 4-byte header, the reference field (key, length and 2
    // bytes), the frame field (key, length and 1 byte) and the value field (key, length and 4
    // bytes), which makes 18.
    EXPECT_EQ(one[0].span, 1u + 4 + 4 + 3 + 6);
    // The frame field starts after the type key at 4, the header and the reference field, at
    // offset 13.
    EXPECT_EQ(one[0].fields.offset(KeyFrameField::frame), std::optional<std::uint64_t>(4 + 1 + 4 + 4));
}

TEST(RevKeyFrameProbeCandidates, CandidatesTakeTheirBlock) {
    RawAnimationBlockList blocks(2);
    // The blocks touch: the first covers 2 to 7 and the second starts at 8, the first one's
    // exclusive end. A keyframe at 0 lies before both.
    blocks[0].index = 0, blocks[0].name = "a", blocks[0].typeOffset = 2, blocks[0].blockEnd = 8;
    blocks[1].index = 1, blocks[1].name = "b", blocks[1].typeOffset = 8, blocks[1].blockEnd = 1000;
    const BlockLocator locator(blocks);
    KeyFrame k;
    k.keyedPropertyRef = kPropertyId;
    k.value = kFloatOne;
    ProbeBytes b;
    b.keyFrame(k).fill(4).keyFrame(k);  // at offsets 0 and 21
    ProbeBytes shifted;
    shifted.fill(8).keyFrame(k);  // exactly at the second block's start
    const auto first = scanLengthCodedKeyFrameCandidates(b.bytes(), locator);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0].blockIndex) << "before the first block";
    EXPECT_EQ(first[1].blockName, std::optional<std::string_view>("b"));
    const auto second = scanLengthCodedKeyFrameCandidates(shifted.bytes(), locator);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].blockIndex, std::optional<std::uint64_t>(1)) << "a block's end belongs to the next block";
}

TEST(RevKeyFrameProbeCandidates, InsideExaminesOnlyTheLastRangeStartingBefore) {
    // The ranges are given out of order, and two share a start. Offset 22 is inside because 10 to
    // 30 is examined in place of 10 to 20. For 27 the last range starting before it is 25 to 26,
    // so the wider one that does contain 27 isn't looked at.
    const CandidateRanges ranges = {{25, 26}, {10, 30}, {10, 20}};
    EXPECT_FALSE(ranges.inside(9));
    EXPECT_FALSE(ranges.inside(10)) << "a range's own start is not inside";
    EXPECT_TRUE(ranges.inside(15));
    EXPECT_TRUE(ranges.inside(22));
    EXPECT_FALSE(ranges.inside(27)) << "only the range starting at 25 is examined";
    EXPECT_FALSE(CandidateRanges().inside(5));
}

// ---------------------------------------------------------------------------
// Closed ownership and explicit-value keyframes

TEST(RevKeyFrameProbeOwnership, ShortAndNonstandardKeyedRecords) {
    // The added property has a 3-byte header but refers to the chain's 4-byte object, which closes
    // it. The total of 2 property blocks is the standard one plus this one.
    ProbeBytes shortUnderStandard = standardChain();
    shortUnderStandard.keyedProperty({0xD5, 0xD6, 0xD7}, kObjectId).fill();
    const auto s1 = analyze(shortUnderStandard);
    EXPECT_EQ(s1.revClosedShortKeyedProperties, 1u);
    EXPECT_EQ(s1.revClosedShortKeyedObjects, 0u);
    EXPECT_EQ(s1.revTimelineKeyedPropertyBlocks, 2u);

    // A 6-byte keyed property under a closed short keyed object closes; one
    // under a keyed object that names no block does not.
    ProbeBytes b;
    b.fill().animationBlock(kBlockHeader, "Idle").fill();
    b.keyedObject({0xB1, 0xB2, 0xB3}, kBlockId).fill();
    b.keyedProperty({0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6}, {0xB1, 0xB2}).fill();
    b.keyedObject({0xC1, 0xC3, 0xC4, 0xC5}, {0xA9, 0xA9, 0xA9}).fill();
    b.keyedProperty({0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC}, {0xC1, 0xC3, 0xC4}).fill();
    const auto s2 = analyze(b);
    EXPECT_EQ(s2.revClosedShortKeyedObjects, 1u);
    EXPECT_EQ(s2.revClosedShortKeyedProperties, 0u);
    EXPECT_EQ(s2.revClosedNonstandardKeyedObjects, 0u);
    EXPECT_EQ(s2.revClosedNonstandardKeyedProperties, 1u);
    EXPECT_EQ(s2.revTimelineKeyedPropertyBlocks, 1u);
    EXPECT_EQ(s2.revTimelineKeyedObjectBlocks, 2u) << "the short one through its property, the other by its header";
    EXPECT_EQ(s2.revTimelineUniqueKeyedObjectRefs, 1u);
}

TEST(RevKeyFrameProbeOwnership, ShortExplicitKeyFrames) {
    // A 3-byte header makes the keyframe short. It refers to the chain's own property, so the
    // reference is good in each row and the type and the frame field decide the outcome.
    auto shortKeyFrame = [](std::uint64_t type, bool frame, ProbeBytes::Bytes value) {
        KeyFrame k;
        k.typeKey = type;
        k.header = {0xE5, 0xE6, 0xE7};
        k.keyedPropertyRef = kPropertyId;
        if (frame) {
            k.frame = ProbeBytes::Bytes{0x18};
        }
        k.value = std::move(value);
        return k;
    };
    // The accepted column includes the chain's own keyframe, so 2 means the extra one was taken
    // and 1 that it wasn't. A Double with both frame and value counts as paired; without a frame,
    // or as a color, it is counted as closed short.
    struct Case {
        const char* name;
        KeyFrame extra;
        std::uint64_t paired, closedShort, accepted;
    } cases[] = {
        {"paired double", shortKeyFrame(30, true, kFloatOne), 1, 0, 2},
        {"double without frame", shortKeyFrame(30, false, kFloatOne), 0, 1, 2},
        {"color", shortKeyFrame(37, true, {1, 2, 3, 4}), 0, 1, 2},
        {"string", shortKeyFrame(142, true, {1}), 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeBytes b = standardChain();
        b.keyFrame(c.extra).fill();
        const auto s = analyze(b);
        // The string keyframe is a candidate like the others, but it is neither accepted nor
        // reported as discarded.
        EXPECT_EQ(s.revLengthCodedFieldCandidates, 2u);
        EXPECT_EQ(s.revPairedShortExplicitValueKeyFrames, c.paired);
        EXPECT_EQ(s.revClosedShortExplicitValueKeyFrames, c.closedShort);
        EXPECT_EQ(s.revAcceptedExplicitValueKeyFrames, c.accepted);
        EXPECT_EQ(s.revAcceptedLengthCodedKeyFrames, c.accepted);
        EXPECT_EQ(s.revDiscardedUnownedKeyFrames, 0u);
    }
}

TEST(RevKeyFrameProbeOwnership, NonstandardKeyFrameHeaderFitsItsKeyedProperty) {
    // A 6-byte keyframe header against keyed-property headers of 5, 4 and 7 bytes.
    for (const auto& [propertyHeader, accepted] : {std::pair<std::size_t, std::uint64_t>{5, 1}, {4, 0}, {7, 0}}) {
        SCOPED_TRACE(propertyHeader);
        ProbeBytes::Bytes header;
        for (std::size_t i = 0; i < propertyHeader; ++i) {
            header.push_back(static_cast<std::uint8_t>(0xD1 + i));
        }
        ProbeBytes b;
        b.fill().animationBlock(kBlockHeader, "Idle").fill();
        b.keyedObject(kObjectHeader, kBlockId).fill();
        b.keyedProperty(header, kObjectId).fill();
        KeyFrame k = doubleKeyFrame(ProbeBytes::Bytes(header.begin(), header.end() - 1), 0x0C);
        k.header = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6};
        b.keyFrame(k).fill();
        const auto s = analyze(b);
        EXPECT_EQ(s.revClosedNonstandardExplicitValueKeyFrames, accepted);
        EXPECT_EQ(s.revAcceptedExplicitValueKeyFrames, accepted);
    }
}

// ---------------------------------------------------------------------------
// Default-value keyframes

TEST(RevKeyFrameProbeDefaults, ScanDefaultAt) {
    using Order = std::vector<std::string>;
    // The flag sets stand for different scans of default-value keyframes. They differ in what they
    // do with a value field: it may be required to be empty when present, or be refused outright,
    // and one set also insists on an interpolation field.
    DefaultScanFlags a;
    a.closedCheck = true;
    DefaultScanFlags aDouble = a;
    aDouble.explicitValueMustBeEmpty = true;
    DefaultScanFlags b;
    b.requireInterpolation = true;
    b.explicitValueMustBeEmpty = true;
    DefaultScanFlags c;
    c.rejectExplicitValue = true;
    auto kf = [](std::uint64_t type, bool frame, bool interpolation, bool interpolator,
                 std::optional<ProbeBytes::Bytes> value, ProbeBytes::Bytes ref = kPropertyId) {
        KeyFrame k;
        k.typeKey = type;
        k.keyedPropertyRef = std::move(ref);
        if (frame) {
            k.frame = ProbeBytes::Bytes{0x0C};
        }
        k.interpolation = interpolation;
        k.interpolator = interpolator;
        k.value = std::move(value);
        return ProbeBytes().keyFrame(k);
    };
    struct Case {
        const char* name;
        ProbeBytes bytes;
        std::uint64_t type;
        std::uint64_t header;
        DefaultScanFlags flags;
        std::optional<Order> order;
    };
    // A default keyframe is one without a stored value, so a Double with four value bytes is
    // refused while an empty value field passes and still appears in the field order. Bool is
    // stricter under the same flags: an interpolation field or a directly following 0x54, its own
    // type key, rules it out. The last two rows fail on the reference and on the header length,
    // since a scan tries just the length it is given.
    const Case cases[] = {
        {"default double", kf(30, true, true, false, {}), 30, 4, aDouble,
         Order{"keyedPropertyId", "frame", "interpolation"}},
        {"double with a value", kf(30, true, true, false, kFloatOne), 30, 4, aDouble, std::nullopt},
        {"double with an empty value", kf(30, true, false, false, ProbeBytes::Bytes{}), 30, 4, aDouble,
         Order{"keyedPropertyId", "frame", "value"}},
        {"color with a value", kf(37, true, false, false, ProbeBytes::Bytes{1, 2, 3}), 37, 4, a, std::nullopt},
        {"color without a value", kf(37, true, false, false, {}), 37, 4, a, Order{"keyedPropertyId", "frame"}},
        {"bool with interpolation", kf(84, false, true, false, {}), 84, 4, a, std::nullopt},
        {"bool followed by a bool type key", kf(84, false, false, false, {}).raw({0x54}), 84, 4, a, std::nullopt},
        {"bool alone", kf(84, false, false, false, {}), 84, 4, a, Order{"keyedPropertyId"}},
        {"interpolation required", kf(30, true, false, false, {}), 30, 4, b, std::nullopt},
        {"id with a value refused", kf(50, false, false, false, ProbeBytes::Bytes{5}), 50, 4, c, std::nullopt},
        {"id without a value", kf(50, false, false, false, {}), 50, 4, c, Order{"keyedPropertyId"}},
        {"interpolator alone", kf(30, true, false, true, {}), 30, 4, aDouble,
         Order{"keyedPropertyId", "frame", "interpolatorId"}},
        {"reference not allowed", kf(30, true, true, false, {}, {0xD9, 0xD9, 0xD9}), 30, 4, aDouble, std::nullopt},
        {"other header length", kf(30, true, true, false, {}), 30, 3, aDouble, std::nullopt},
    };
    // A reference has to be in this set, which holds the hex of the default property id used by
    // kf().
    const IdSet allowed = {"d1d2d3"};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ProbeBytes bytes = tc.bytes;
        bytes.fill();
        const auto& types = keyFrameTypes();
        // The result is dereferenced without a check, so each type key in the table above must
        // exist in keyFrameTypes().
        const auto& type =
            *std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.typeKey == tc.type; });
        // The scan is asked about offset 0, where the type key stands because nothing is written
        // before the keyframe.
        const auto found = scanDefaultAt(bytes.bytes(), noBlocks(), 0, type, tc.header, allowed, tc.flags);
        ASSERT_EQ(found.has_value(), tc.order.has_value());
        if (found) {
            EXPECT_EQ(found->fields.orderNames(), *tc.order);
            EXPECT_TRUE(found->defaultValue);
            EXPECT_EQ(found->valueHex, "");
            EXPECT_EQ(found->valueLength, 0u);
            EXPECT_EQ(found->keyedPropertyRefHex, "d1d2d3");
            EXPECT_EQ(keyframeHeaderLength(*found), tc.header);
        }
    }
}

TEST(RevKeyFrameProbeDefaults, StandardDefaultKeyFrames) {
    // A default Double after the explicit one is found by scan A and, counted
    // only, by the learned scan with interpolation; both copies merge.
    KeyFrame defaultDouble;
    defaultDouble.keyedPropertyRef = kPropertyId;
    defaultDouble.frame = ProbeBytes::Bytes{0x18};
    defaultDouble.interpolation = true;
    ProbeBytes withDouble = standardChain();
    withDouble.keyFrame(defaultDouble).fill();
    const auto s1 = analyze(withDouble);
    EXPECT_EQ(s1.revDefaultValueKeyFrames, 1u);
    EXPECT_EQ(s1.revClosedNonstandardDefaultValueKeyFrames, 1u);
    EXPECT_EQ(s1.revClosedShortDefaultValueKeyFrames, 0u);
    // One explicit keyframe and one default one. The default was counted by two scans, and a sum
    // of 3 here would mean that the copies hadn't been merged.
    EXPECT_EQ(s1.revAcceptedLengthCodedKeyFrames, 2u);
    EXPECT_EQ(s1.revDiscardedUnownedKeyFrames, 0u);

    // A default Bool is found by scans A and E; both copies merge.
    KeyFrame defaultBool;
    defaultBool.typeKey = 84;
    defaultBool.keyedPropertyRef = kPropertyId;
    ProbeBytes withBool = standardChain();
    withBool.keyFrame(defaultBool).fill();
    const auto s2 = analyze(withBool);
    EXPECT_EQ(s2.revDefaultValueKeyFrames, 1u);
    EXPECT_EQ(s2.revStandardDefaultBoolKeyFrames, 1u);
    EXPECT_EQ(s2.revClosedNonstandardDefaultBoolKeyFrames, 0u);
    EXPECT_EQ(s2.revAcceptedLengthCodedKeyFrames, 2u);

    // A Bool type key inside an explicit keyframe's value: scan A skips it as
    // inside, scan E skips only exact offsets and finds it.
    ProbeBytes inside;
    inside.fill().animationBlock(kBlockHeader, "Idle").fill();
    inside.keyedObject(kObjectHeader, kBlockId).fill().keyedProperty(kPropertyHeader, kObjectId).fill();
    KeyFrame host = doubleKeyFrame(kPropertyId, 0x0C);
    // The value hides a default Bool: 0x54 is type key 84, four header bytes follow, and 0x48 0x03
    // opens a 3-byte reference. Its first byte D1 ends the value and the D2 D3 written after the
    // keyframe complete it, so the reference reads d1d2d3 across the host's end.
    host.value = ProbeBytes::Bytes{0x54, 0xE1, 0xE2, 0xE3, 0xE4, 0x48, 0x03, 0xD1};
    inside.keyFrame(host).raw({0xD2, 0xD3}).fill();
    const auto s3 = analyze(inside);
    EXPECT_EQ(s3.revAcceptedExplicitValueKeyFrames, 1u);
    EXPECT_EQ(s3.revDefaultValueKeyFrames, 0u);
    EXPECT_EQ(s3.revStandardDefaultBoolKeyFrames, 1u);
    EXPECT_EQ(s3.revAcceptedLengthCodedKeyFrames, 2u);
}

TEST(RevKeyFrameProbeDefaults, LearnedHeaderScans) {
    // Each scan keeps its own fit rule: a keyframe header one byte shorter
    // than its keyed property's fits a Double but never a Bool. A second keyed
    // property (siblingHeader, 0 for none) adds its learned lengths to the
    // tries, so a keyframe can be tried at lengths its own property gives it.
    struct Case {
        // The header columns are lengths in bytes. The four counts after the flags are what the
        // learned scans found, and owned is what remained after ownership, so a row may be counted
        // by a scan and still end with owned at 0, as "other bool" does.
        const char* name;
        std::uint64_t type;
        std::uint64_t propertyKey;
        std::size_t propertyHeader, keyFrameHeader, siblingHeader;
        bool frame, interpolation;
        std::uint64_t boolCount, singleField, idCount, valueCount, owned, drawTarget;
    } cases[] = {
        {"single-field bool", 84, 245, 5, 6, 0, false, false, 1, 1, 0, 0, 1, 0},
        {"frame-only bool", 84, 94, 5, 6, 0, true, false, 1, 0, 0, 0, 1, 0},
        {"other bool", 84, 13, 5, 6, 0, false, false, 1, 0, 0, 0, 0, 0},
        {"bool one byte under its keyed property", 84, 245, 6, 5, 5, false, false, 0, 0, 0, 0, 0, 0},
        {"bool under a 4-byte keyed property", 84, 13, 4, 5, 0, false, false, 1, 0, 0, 0, 0, 0},
        {"draw-target id", 50, 121, 5, 6, 0, false, false, 0, 0, 1, 0, 1, 1},
        {"id under a 4-byte keyed property", 50, 121, 4, 5, 0, false, false, 0, 0, 0, 0, 0, 0},
        {"double one byte under its keyed property", 30, 13, 5, 4, 0, true, true, 0, 0, 0, 1, 1, 0},
    };
    auto headerBytes = [](std::uint8_t first, std::size_t length) {
        ProbeBytes::Bytes header;
        for (std::size_t i = 0; i < length; ++i) {
            header.push_back(static_cast<std::uint8_t>(first + i));
        }
        return header;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeBytes::Bytes header = headerBytes(0xD1, c.propertyHeader);
        ProbeBytes b;
        b.fill().animationBlock(kBlockHeader, "Idle").fill();
        b.keyedObject(kObjectHeader, kBlockId).fill();
        b.keyedProperty(header, kObjectId, c.propertyKey).fill();
        if (c.siblingHeader != 0) {
            b.keyedProperty(headerBytes(0xC1, c.siblingHeader), kObjectId, c.propertyKey).fill();
        }
        KeyFrame k;
        k.typeKey = c.type;
        k.header = headerBytes(0xE1, c.keyFrameHeader);
        // The reference is the property header without its last byte, so it always names the first
        // property and never the sibling.
        k.keyedPropertyRef.assign(header.begin(), header.end() - 1);
        if (c.frame) {
            // The frame field is written with the value 0, which isn't the same as leaving it out:
            // the single-field Bool count is 1 without the field and 0 with it.
            k.frame = ProbeBytes::Bytes{0x00};
        }
        k.interpolation = c.interpolation;
        b.keyFrame(k).fill();
        const auto s = analyze(b);
        EXPECT_EQ(s.revClosedNonstandardDefaultBoolKeyFrames, c.boolCount);
        EXPECT_EQ(s.revClosedNonstandardSingleFieldDefaultBoolKeyFrames, c.singleField);
        EXPECT_EQ(s.revClosedNonstandardDefaultIdKeyFrames, c.idCount);
        EXPECT_EQ(s.revClosedNonstandardDefaultValueKeyFrames, c.valueCount);
        EXPECT_EQ(s.revAcceptedLengthCodedKeyFrames, c.owned);
        EXPECT_EQ(s.revTimelineDrawTargetKeyedPropertyRefs, c.drawTarget);
        EXPECT_EQ(s.revTimelineAcceptedDrawTargetKeyedObjectRefs, c.drawTarget);
        // The standard scan claims none of these, including the last row, where the keyframe has a
        // 4-byte header but its property has five.
        EXPECT_EQ(s.revDefaultValueKeyFrames, 0u);
    }
}

TEST(RevKeyFrameProbeDefaults, HeaderFitRules) {
    // In these rows n is the keyframe's header length and g the keyed property's. A value fits
    // when the two differ by at most one, and a Bool when n equals g or g + 1. An id follows the
    // Bool rule with g at 5 but is refused with g at 4 or 0. The rows with zeros matter because
    // the lengths are unsigned, where 0 - 1 would wrap to a huge number.
    struct Case {
        std::uint64_t n, g;
        bool value, boolean, id;
    } cases[] = {
        {3, 5, false, false, false}, {4, 5, true, false, false}, {5, 5, true, true, true},
        {6, 5, true, true, true},    {7, 5, false, false, false}, {3, 4, true, false, false},
        {4, 4, true, true, false},   {5, 4, true, true, false},   {0, 0, true, true, false},
        {1, 0, true, true, false},   {0, 1, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueHeaderFits(c.n, c.g), c.value) << "n " << c.n << " g " << c.g;
        EXPECT_EQ(boolHeaderFits(c.n, c.g), c.boolean) << "n " << c.n << " g " << c.g;
        EXPECT_EQ(idHeaderFits(c.n, c.g), c.id) << "n " << c.n << " g " << c.g;
    }
}

// ---------------------------------------------------------------------------
// Semantic de-duplication and ownership counts

namespace {

// Builds a candidate without any bytes. The header length isn't stored as such but follows from
// the recorded position of the reference field: offset 10 and header 4 record 15, and 15 - 10 - 1
// gives 4 again. The type, reference and missing value are the same in each one, so two of them
// count as copies when their frames agree.
LengthCodedKeyFrameCandidate defaultDouble(std::uint64_t offset, std::uint64_t header,
                                           std::optional<std::uint64_t> frame = 0) {
    LengthCodedKeyFrameCandidate c;
    c.offset = offset;
    c.typeKey = 30;
    c.typeName = "KeyFrameDouble";
    c.fields.record(KeyFrameField::keyedPropertyId, offset + 1 + header);
    c.keyedPropertyRefHex = "0a0b";
    c.frame = frame;
    c.defaultValue = true;
    return c;
}

std::vector<std::uint64_t> offsetsOf(const KeyFrameRefs& list) {
    std::vector<std::uint64_t> offsets;
    for (const auto* c : list) {
        offsets.push_back(c->offset);
    }
    return offsets;
}

// The result points into the list passed in, so the list must outlive it and must not grow in the
// meantime.
KeyFrameRefs refsOf(const KeyFrameCandidates& list) {
    KeyFrameRefs refs;
    for (const auto& c : list) {
        refs.push_back(&c);
    }
    return refs;
}

} // namespace

TEST(RevKeyFrameProbeSemantics, Signature) {
    auto c = defaultDouble(1, 4);
    c.typeName = "KeyFrameBool";
    c.keyedPropertyRefHex = "0a0b0c";
    // The parts are the reference, frame, type name, value hex and default flag. Frame 0 prints as
    // 0 and an unset frame as a question mark, which keeps the two from being merged.
    EXPECT_EQ(keyFrameSignature(c), "0a0b0c|0|KeyFrameBool||1");
    c.frame.reset();
    c.defaultValue = false;
    c.valueHex = "01";
    EXPECT_EQ(keyFrameSignature(c), "0a0b0c|?|KeyFrameBool|01|0");
}

TEST(RevKeyFrameProbeSemantics, DedupeKeepsTheMostPlausibleCopy) {
    using Offsets = std::vector<std::uint64_t>;
    // Copies are ranked in steps. One that fits its property's header wins first: with 5 in the
    // map the 5-byte copy at 40 beats the 4-byte one at 10. After that the header nearest to 4
    // bytes wins, so 3 beats 6, then the smaller offset, and then the copy stored first. An id
    // missing from the map gives no copy the first advantage.
    struct Case {
        const char* name;
        KeyFrameCandidates combined;
        HeaderById headers;
        Offsets kept;
    } cases[] = {
        {"both consistent: the 4-byte one", {defaultDouble(10, 4), defaultDouble(40, 5)}, {{"0a0b", 4}}, {10}},
        {"only the 5-byte one consistent", {defaultDouble(10, 4), defaultDouble(40, 5)}, {{"0a0b", 5}}, {40}},
        {"neither consistent: the 4-byte one", {defaultDouble(40, 4), defaultDouble(10, 5)}, {}, {40}},
        {"equal distance: the smaller offset", {defaultDouble(40, 5), defaultDouble(10, 3)}, {}, {10}},
        {"equal offsets: the stored one", {defaultDouble(10, 5), defaultDouble(10, 3)}, {}, {10}},
        {"nearer to 4 bytes", {defaultDouble(10, 6), defaultDouble(40, 3)}, {}, {40}},
        {"frames differ", {defaultDouble(10, 4, 0), defaultDouble(40, 4, 1), defaultDouble(50, 4, std::nullopt)}, {},
         {10, 40, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = dedupeSemanticKeyFrameCandidates(refsOf(c.combined), c.headers);
        EXPECT_EQ(offsetsOf(kept), c.kept);
    }
    // Both copies have offset 10, so the offset can't tell which was kept and the header length is
    // checked instead. The list needs a name because the kept pointers are read after the call,
    // when a temporary would be gone.
    const KeyFrameCandidates sameOffset = {defaultDouble(10, 5), defaultDouble(10, 3)};
    const auto stored = dedupeSemanticKeyFrameCandidates(refsOf(sameOffset), {});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(keyframeHeaderLength(*stored[0]), 5u);
}

TEST(RevKeyFrameProbeSemantics, SingleNameDropKeepsTheDominantAnimation) {
    // Blocks all named "Timeline 1"; keyframes split between the first two.
    auto build = [](std::size_t blocks, int first, int second) {
        const ProbeBytes::Bytes headers[] = {
            {0xA1, 0xA2, 0xA3, 0xA4}, {0xA5, 0xA6, 0xA7, 0xA8}, {0xA9, 0xAA, 0xAB, 0xAC}};
        ProbeBytes b;
        b.fill();
        for (std::size_t i = 0; i < blocks; ++i) {
            b.animationBlock(headers[i], "Timeline 1").fill(24);
        }
        b.keyedObject({0xB1, 0xB2, 0xB3, 0xB4}, {0xA1, 0xA2, 0xA3}).fill();
        b.keyedObject({0xB5, 0xB6, 0xB7, 0xB8}, {0xA5, 0xA6, 0xA7}).fill();
        b.keyedProperty({0xD1, 0xD2, 0xD3, 0xD4}, {0xB1, 0xB2, 0xB3}).fill();
        b.keyedProperty({0xD5, 0xD6, 0xD7, 0xD8}, {0xB5, 0xB6, 0xB7}).fill();
        for (int i = 0; i < first; ++i) {
            // Numbering the frames keeps the keyframes of one property distinct; with equal frames
            // the semantic de-duplication would merge them before the counts could differ.
            b.keyFrame(doubleKeyFrame({0xD1, 0xD2, 0xD3}, static_cast<std::uint8_t>(i))).fill();
        }
        for (int i = 0; i < second; ++i) {
            b.keyFrame(doubleKeyFrame({0xD5, 0xD6, 0xD7}, static_cast<std::uint8_t>(i))).fill();
        }
        return analyze(b);
    };
    const auto dropped = build(3, 5, 2);
    EXPECT_TRUE(dropped.revSingleNameManyRawAnimationDropApplied);
    // The first animation owns 5 keyframes and the second 2, so the 2 are dropped and also show up
    // as discarded. The counters of owned keyframes and their properties reflect the drop, while
    // the unique animation references still include both animations.
    EXPECT_EQ(dropped.revSingleNameManyRawAnimationDroppedKeyFrames, 2u);
    EXPECT_EQ(dropped.revAcceptedLengthCodedKeyFrames, 5u);
    EXPECT_EQ(dropped.revDiscardedUnownedKeyFrames, 2u);
    EXPECT_EQ(dropped.revTimelineOwnedKeyFrames, 5u);
    EXPECT_EQ(dropped.revTimelineUniqueKeyedPropertyRefs, 1u);
    EXPECT_EQ(dropped.revTimelineUniqueAnimationRefs, 2u);
    EXPECT_EQ(dropped.revTimelineUnreferencedNamedAnimationBlocks, 1u);

    // With 3 against 3 neither animation dominates, so nothing is dropped and all 6 remain.
    const auto tie = build(3, 3, 3);
    EXPECT_FALSE(tie.revSingleNameManyRawAnimationDropApplied);
    EXPECT_EQ(tie.revSingleNameManyRawAnimationDroppedKeyFrames, 0u);
    EXPECT_EQ(tie.revAcceptedLengthCodedKeyFrames, 6u);

    // The split is again 5 to 2, but two blocks sharing a name are too few for the drop.
    const auto twoBlocks = build(2, 5, 2);
    EXPECT_FALSE(twoBlocks.revSingleNameManyRawAnimationDropApplied);
    EXPECT_EQ(twoBlocks.revAcceptedLengthCodedKeyFrames, 7u);
}

// No record refers to the block, so the name and header length decide whether it is counted. An
// ordinary name passes with a 4 or 5-byte header, and one containing "timeline" in any case with 3
// bytes as well. "ab" is too short, "12 3" has no letter, and a state machine name is refused; the
// high bytes in the row with "1 " stand in for letters.
TEST(RevKeyFrameProbeSemantics, UnreferencedNamedBlocks) {
    struct Case {
        std::string name;
        std::size_t header;
        std::uint64_t counted;
    } cases[] = {
        {"Timeline 1", 3, 1}, {"TIMELINE", 3, 1},  {"Timeline 1", 6, 0}, {"walk", 3, 0},
        {"walk", 4, 1},       {"walk", 5, 1},      {"walk", 6, 0},       {"ab", 4, 0},
        {"12 3", 4, 0},       {"1 \xC3\xA9", 4, 1}, {"Idle state machine", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + std::to_string(c.header));
        ProbeBytes::Bytes header;
        for (std::size_t i = 0; i < c.header; ++i) {
            header.push_back(static_cast<std::uint8_t>(0xA1 + i));
        }
        ProbeBytes b;
        b.fill().animationBlock(header, c.name).fill();
        const auto s = analyze(b);
        // The block is found in each row, so a 0 in the counted column comes from the filter and
        // not from a failed scan.
        EXPECT_EQ(s.revTimelineAnimationBlocks, 1u);
        EXPECT_EQ(s.revTimelineUnreferencedNamedAnimationBlocks, c.counted);
    }
}

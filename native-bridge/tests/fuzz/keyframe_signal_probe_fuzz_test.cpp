// The keyframe and signal probes over real files, random bytes, structured
// random record streams and their truncations; run under AddressSanitizer and
// UndefinedBehaviorSanitizer. The optimised searches are also checked against
// literal implementations of their rules.

#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"
#include "rive_preview/probes/keyframe/rev_keyframe_probe_raw.hpp"
#include "rive_preview/probes/keyframe/rev_signal_probe.hpp"

#include "rive_preview/keyframe_signal_probe_fixture.hpp"
#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::keyframe_probe;
using kelvara::test::ProbeBytes;

namespace {

// Two styles of check share the helpers below. The first three tests judge probe results only by
// counters and diagnostics, since arbitrary input has no expected answer. The last three compare
// an optimised function with a slow, direct one on small inputs packed with the bytes its rules
// look for. Each test seeds its own generator with this constant, so a failing round repeats as
// long as the order of draws is unchanged and the standard library's distributions stay the same.
constexpr std::uint32_t kSeed = 0x5EED5;

// Counters that the probe's own rules tie together.
void expectConsistent(const RevKeyFrameProbeSummary& s) {
    // Acceptance implies ownership: an accepted keyframe must also count as owned by a timeline,
    // and no keyframe may be left unresolved, whatever the input. Accepting a keyframe before its
    // owner is found would show up here.
    EXPECT_EQ(s.revTimelineOwnedKeyFrames, s.revAcceptedLengthCodedKeyFrames);
    EXPECT_EQ(s.revTimelineUnresolvedKeyFrames, 0u);
    EXPECT_LE(s.revTimelineOwnedKeyFramesWithKnownAnimation, s.revTimelineOwnedKeyFrames);
    EXPECT_LE(s.revLengthCodedCandidatesInsideRawBlocks, s.revLengthCodedFieldCandidates);
    EXPECT_LE(s.revRawUniqueAnimationBlockNames, s.revTimelineAnimationBlocks);
    // Known and unknown must add up to the total. The header ranges below split only the known
    // ones, without gap or overlap, so an object whose animation is unknown belongs to no range.
    // The keyed properties follow the same scheme.
    EXPECT_EQ(s.revRawKeyedObjectsWithKnownAnimation + s.revRawKeyedObjectsWithUnknownAnimation,
              s.revRawLengthCodedKeyedObjects);
    EXPECT_EQ(s.revRawKnownAnimationKeyedObjectsHeaderLt4 + s.revRawKnownAnimationKeyedObjectsHeader4 +
                  s.revRawKnownAnimationKeyedObjectsHeader5To8 + s.revRawKnownAnimationKeyedObjectsHeader9To12 +
                  s.revRawKnownAnimationKeyedObjectsHeaderGt12,
              s.revRawKeyedObjectsWithKnownAnimation);
    EXPECT_EQ(s.revRawKeyedPropertiesWithKnownKeyedObject + s.revRawKeyedPropertiesWithUnknownKeyedObject,
              s.revRawLengthCodedKeyedProperties);
    EXPECT_EQ(s.revRawKeyedPropertyRefsHeaderLt4 + s.revRawKeyedPropertyRefsHeader4 +
                  s.revRawKeyedPropertyRefsHeader5To8 + s.revRawKeyedPropertyRefsHeader9To12 +
                  s.revRawKeyedPropertyRefsHeaderGt12,
              s.revRawKeyedPropertiesWithKnownKeyedObject);
    // An inequality, because one reference may count both as a draw target and as a non-draw
    // target. The two parts may then exceed the total, but may not fall short of it.
    EXPECT_LE(s.revTimelineAcceptedKeyedObjectRefs,
              s.revTimelineAcceptedNonDrawTargetKeyedObjectRefs + s.revTimelineAcceptedDrawTargetKeyedObjectRefs);
    EXPECT_LE(s.revTimelineDrawTargetKeyedPropertyRefs, s.revTimelineUniqueKeyedPropertyRefs);
    EXPECT_TRUE(s.revSingleNameManyRawAnimationDropApplied || s.revSingleNameManyRawAnimationDroppedKeyFrames == 0);
}

// Both probes write to one Diagnostics, so the limit of four entries covers them together and
// keeps the output from growing with damaged input. Malformed bytes must not be reported as
// errors. The signal summary is dropped: that call only has to run cleanly under the sanitizers.
void runBoth(const std::vector<std::uint8_t>& bytes) {
    Diagnostics diagnostics;
    const auto keyframes = RevKeyFrameProbe().analyze(bytes, diagnostics);
    RevSignalProbe().analyze(bytes, diagnostics);
    expectConsistent(keyframes);
    EXPECT_FALSE(diagnostics.hasErrors());
    EXPECT_LE(diagnostics.entries().size(), 4u);
}

// An empty alphabet means the full range 0 to 255. Otherwise each entry is equally likely, so
// listing a byte twice doubles its share.
std::vector<std::uint8_t> randomBytes(std::mt19937& rng, std::size_t size, const std::vector<std::uint8_t>& alphabet) {
    std::vector<std::uint8_t> bytes(size);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.empty() ? 255 : alphabet.size() - 1);
    for (auto& b : bytes) {
        b = alphabet.empty() ? static_cast<std::uint8_t>(pick(rng)) : alphabet[pick(rng)];
    }
    return bytes;
}

// Bytes that mean something to the probes: type keys, field keys, lengths, name characters.
const std::vector<std::uint8_t>& keyAlphabet() {
    static const std::vector<std::uint8_t> kAlphabet = {
        0x1E, 0x25, 0x32, 0x54, 0x8E, 0x01, 0xC2, 0x03, 0x19, 0x1A, 0x1F, 0x36, 0xB6, 0x37, 0x39, 0x3B, 0x49,
        0x47, 0x35, 0x33, 0x34, 0x48, 0x43, 0x44, 0x45, 0x46, 0x58, 0x7A, 0xB5, 0x98, 0x02, 0xF7, 0x04, 0x00,
        0x80, 0xD1, 0xA1, 'a',  'I',  'd',  'l',  'e',  ' ',  0xFF, 0x05, 0x06, 0x79, 0xF5, 0x5E};
    return kAlphabet;
}

// A random stream of plausible records drawn from small identity pools, so
// that ownership chains close and every stage of the keyframe probe has work.
std::vector<std::uint8_t> randomRecordStream(std::mt19937& rng, std::size_t records) {
    // Draws from 0 to n - 1. n must be at least 1, because 0 - 1 wraps to the largest size_t.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // Builds 2 to 8 bytes. Only the first byte varies, by 0 to 2; later ones are base + i. With
    // base 0xA0, three bytes and a draw of 1, the result is A1 A1 A2.
    auto header = [&](std::uint8_t base) {
        ProbeBytes::Bytes h(2 + pick(7));
        for (std::size_t i = 0; i < h.size(); ++i) {
            h[i] = static_cast<std::uint8_t>(base + (i == 0 ? pick(3) : i));
        }
        return h;
    };
    // Same pattern as header, but 1 to 6 bytes long. An id equals a header of the same base when
    // the length and the first byte agree, which small pools make frequent. The bases link the
    // records: keyframes refer to 0xD0, properties to 0xB0 and objects to 0xA0.
    auto idOf = [&](std::uint8_t base) {
        ProbeBytes::Bytes id(1 + pick(6));
        for (std::size_t i = 0; i < id.size(); ++i) {
            id[i] = static_cast<std::uint8_t>(base + (i == 0 ? pick(3) : i));
        }
        return id;
    };
    const char* names[] = {"Idle", "walk", "Timeline 1", "run", "Main State Machine", "#1"};
    const std::uint64_t types[] = {30, 37, 50, 84, 142, 450};
    const std::uint64_t propertyKeys[] = {13, 121, 245, 94};
    ProbeBytes b;
    for (std::size_t r = 0; r < records; ++r) {
        // Draws 3 and 4 both reach the default case, so two in five records are keyframes and one
        // in five is each other kind.
        switch (pick(5)) {
            case 0:
                b.animationBlock(header(0xA0), names[pick(6)]);
                break;
            case 1:
                b.keyedObject(header(0xB0), idOf(0xA0));
                break;
            case 2:
                b.keyedProperty(header(0xD0), idOf(0xB0), propertyKeys[pick(4)]);
                break;
            default: {
                ProbeBytes::KeyFrame k;
                k.typeKey = types[pick(6)];
                k.header = header(0xE0);
                k.keyedPropertyRef = idOf(0xD0);
                if (pick(2) == 0) {
                    k.frame = ProbeBytes::Bytes{static_cast<std::uint8_t>(pick(100))};
                }
                k.interpolation = pick(3) == 0;
                k.interpolator = pick(4) == 0;
                // Sets a value of 0 to 8 bytes in two of three keyframes, so an empty value occurs
                // as well as one that was not set at all.
                if (pick(3) != 0) {
                    k.value = ProbeBytes::Bytes(pick(9), 0x11);
                }
                b.keyFrame(k);
                break;
            }
        }
        b.fill(pick(6));
    }
    return b.bytes();
}

// --- Literal forms of the rules, for comparison -------------------------------

RevSignalProbeSummary referenceSignal(const std::vector<std::uint8_t>& bytes) {
    // Every offset is tried as a length prefix, and a match does not move the scan past its text.
    // Names that overlap are therefore counted separately.
    RevSignalProbeSummary s;
    std::set<std::string> animation, blocks, stateMachine;
    const std::size_t n = bytes.size();
    auto lower = [](std::string t) {
        for (char& c : t) {
            c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
        }
        return t;
    };
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t length = bytes[p];
        std::size_t start;
        // Lengths up to 127 take one byte. From 128 to 160 a second byte of 1 is required, and the
        // length then equals the first byte: 0x9F 0x01 is 31 + 128 = 159. The text starts one byte
        // later in that form.
        if (length >= 3 && length <= 127) {
            start = p + 1;
        } else if (length >= 128 && length <= 160 && p + 1 < n && bytes[p + 1] == 1) {
            start = p + 2;
        } else {
            continue;
        }
        if (start + length > n) {
            continue;
        }
        bool printable = true;
        for (std::size_t i = start; i < start + length; ++i) {
            printable = printable && bytes[i] >= 0x20 && bytes[i] <= 0x7E;
        }
        if (!printable) {
            continue;
        }
        const std::size_t e = start + length;
        const std::string t(bytes.begin() + start, bytes.begin() + e);
        const std::string u = lower(t);
        // This test comes first and matches anywhere in the text, so "Timeline State Machine"
        // counts as a state machine and not as an animation. The sets keep the original case, so
        // "Idle" and "idle" are two unique names.
        if (u.find("state machine") != std::string::npos) {
            ++s.stateMachineNameAnchors;
            stateMachine.insert(t);
            continue;
        }
        static const std::set<std::string> words = {"run",   "idle",   "walk",   "jump",
                                                    "staff", "attack", "action", "eyeblink"};
        // "timeline" only has to be a prefix, while the listed words must be the whole text:
        // "timeline 2" passes and "idle 2" does not.
        if (u.rfind("timeline", 0) != 0 && words.count(u) == 0) {
            continue;
        }
        ++s.animationNameAnchors;
        animation.insert(t);
        // The name anchor is already counted here; failing this or a later check only keeps it
        // from counting as a block. Testing p == 0 first avoids a read before the buffer.
        if (p == 0 || bytes[p - 1] != 55) {
            continue;
        }
        std::optional<std::size_t> q;
        // The old i is compared before it is decremented, so for p = 200 the body sees 199 down to
        // 40, and near the start it stops after 0 without using a wrapped index. The nearest 31
        // wins.
        for (std::size_t i = p; i-- > (p > 160 ? p - 160 : 0);) {
            if (bytes[i] == 31) {
                q = i;
                break;
            }
        }
        // Only the nearest 31 is considered. If no 54 lies between it and p, the block is rejected
        // even when an earlier 31 would fit.
        if (!q || std::find(bytes.begin() + *q + 1, bytes.begin() + p, 54) == bytes.begin() + p) {
            continue;
        }
        // Both windows start right after the name, with different reaches: 48 bytes for 57 and 64
        // for 59. Clamping to n keeps them inside the buffer; a name ending at n leaves them
        // empty, so both tests fail.
        const bool duration = std::find(bytes.begin() + e, bytes.begin() + std::min(n, e + 48), 57) !=
                              bytes.begin() + std::min(n, e + 48);
        const bool loop = std::find(bytes.begin() + e, bytes.begin() + std::min(n, e + 64), 59) !=
                          bytes.begin() + std::min(n, e + 64);
        if (duration && loop) {
            ++s.rawLinearAnimationBlocks;
            blocks.insert(t);
        }
    }
    s.uniqueAnimationNames = animation.size();
    s.rawUniqueLinearAnimationNames = blocks.size();
    s.uniqueStateMachineNames = stateMachine.size();
    return s;
}

// Raw animation blocks exactly as the rules walk them: every type key, every field.
std::vector<RawAnimationBlock> referenceBlocks(const std::vector<std::uint8_t>& bytes) {
    // Blocks come out in order of their name key, at most one per key, with only the three fields
    // filled that the comparison reads.
    std::vector<RawAnimationBlock> found;
    const std::uint64_t size = bytes.size();
    auto nameByte = [](std::uint8_t b) {
        static const std::string kPunctuation = " #&'(),-./?[]_";
        return std::isalnum(b) || b >= 128 || kPunctuation.find(static_cast<char>(b)) != std::string::npos;
    };
    // Stricter than nameByte: of the punctuation, only '#', '[' and '_' may open a name, so a
    // leading space rejects it.
    auto startByte = [](std::uint8_t b) { return std::isalnum(b) || b == 35 || b == 91 || b == 95 || b >= 128; };
    for (std::uint64_t p = 0; p < size; ++p) {
        if (bytes[p] != 55 || p + 1 >= size) {
            continue;
        }
        const std::uint64_t length = bytes[p + 1];
        if (length < 1 || length > 80 || p + 2 + length > size) {
            continue;
        }
        const std::uint64_t z = p + 2 + length;
        if (!startByte(bytes[p + 2]) || !std::all_of(bytes.begin() + p + 2, bytes.begin() + z, nameByte)) {
            continue;
        }
        // Looks for v within reach bytes after the name, cut off at the end of the buffer. Any one
        // of the three keys is enough, unlike the signal scan, which needs both 57 and 59.
        auto has = [&](std::uint64_t reach, std::uint8_t v) {
            const auto end = bytes.begin() + std::min(z + reach, size);
            return std::find(bytes.begin() + z, end, v) != end;
        };
        if (!has(16, 73) && !has(80, 57) && !has(80, 59)) {
            continue;
        }
        bool made = false;
        // Walks back from p to at most 95 bytes before it: for p = 200, down to 105. Unlike the
        // signal scan, a 31 that yields no header does not end the search; the next earlier one is
        // tried.
        for (std::uint64_t t = p + 1; t-- > (p > 95 ? p - 95 : 0) && !made;) {
            if (bytes[t] != 31) {
                continue;
            }
            std::optional<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::string>> best;
            for (std::uint64_t f = t + 1; f <= p; ++f) {
                const auto field = readLengthCodedField(bytes, f);
                if (!field || field->key != 54) {
                    continue;
                }
                const std::string h = bytesToHex(bytes, t + 1, f);
                if (h.size() <= 3) {
                    continue;
                }
                // k is the header's distance from four bytes, at two hex digits a byte; the two
                // branches keep the unsigned subtraction from wrapping. Two bytes (n = 4) give 2,
                // three give 1, four give 0 and five (n = 10) give 1. On a tie the smaller f wins,
                // so three bytes beat five.
                const std::uint64_t n = h.size();
                const std::uint64_t k = n < 10 ? 4 - n / 2 : n / 2 - 4;
                if (!best || std::make_pair(k, f) < best->first) {
                    best = std::make_pair(std::make_pair(k, f), h);
                }
            }
            if (best) {
                RawAnimationBlock block;
                block.typeOffset = t;
                block.headerHex = best->second;
                block.nameKeyOffset = p;
                found.push_back(block);
                made = true;
            }
        }
    }
    return found;
}

// Compares just the members listed in the report field table, so a new counter is checked here
// only once it is added there.
bool sameSignal(const RevSignalProbeSummary& a, const RevSignalProbeSummary& b) {
    for (const auto& field : revSignalProbeReportFields()) {
        if (a.*field.member != b.*field.member) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(KeyFrameSignalProbeFuzz, CorpusFilesAndTheirTruncations) {
    KELVARA_REQUIRE_CORPUS();
    const auto files = kelvara::test::corpusRivFiles();
    ASSERT_FALSE(files.empty());
    std::mt19937 rng(kSeed);
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        auto bytes = kelvara::test::readFileBytes(path);
        runBoth(bytes);
        // Two cuts per file, one of them through the last few hundred bytes.
        if (!bytes.empty()) {
            // Both cuts drop at least one byte. The braced list evaluates left to right, which
            // fixes the order of the two draws. The generator runs on across files, so a file's
            // cuts depend on those before it.
            const std::size_t tail = std::min<std::size_t>(bytes.size(), 300);
            for (std::size_t cut : {std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng),
                                    bytes.size() - std::uniform_int_distribution<std::size_t>(1, tail)(rng)}) {
                runBoth(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
            }
        }
    }
}

// Even rounds use all byte values and odd rounds the key alphabet. Cuts are skipped for an empty
// buffer, where size() - 1 would wrap.
TEST(KeyFrameSignalProbeFuzz, RandomAndTruncatedBuffers) {
    std::mt19937 rng(kSeed);
    for (int round = 0; round < 300; ++round) {
        const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 4096)(rng);
        const auto bytes = randomBytes(rng, size, round % 2 == 0 ? std::vector<std::uint8_t>{} : keyAlphabet());
        runBoth(bytes);
        for (int cut = 0; cut < 4 && !bytes.empty(); ++cut) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
            runBoth(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + at));
        }
    }
}

TEST(KeyFrameSignalProbeFuzz, RecordStreamsAndTheirTruncations) {
    std::mt19937 rng(kSeed);
    std::uint64_t accepted = 0;
    std::uint64_t defaults = 0;
    for (int round = 0; round < 200; ++round) {
        // Streams grow from 10 to 209 records. The probe is called directly because its counters
        // are needed; the truncated copies do not add to the totals.
        const auto bytes = randomRecordStream(rng, 10 + static_cast<std::size_t>(round));
        Diagnostics d;
        const auto s = RevKeyFrameProbe().analyze(bytes, d);
        expectConsistent(s);
        accepted += s.revAcceptedLengthCodedKeyFrames;
        defaults += s.revDefaultValueKeyFrames + s.revClosedNonstandardDefaultBoolKeyFrames;
        for (int cut = 0; cut < 4; ++cut) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng);
            runBoth(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + at));
        }
    }
    // The streams must reach the late stages, or this test proves little.
    EXPECT_GT(accepted, 100u);
    EXPECT_GT(defaults, 10u);
}

// In the pieces, a \x escape takes every hex digit that follows, so a name starting with a to f
// could not directly follow its length byte.
TEST(KeyFrameSignalProbeFuzz, SignalScanMatchesTheLiteralRules) {
    std::mt19937 rng(kSeed);
    // Plain texts, and name fields with the block keys around them.
    const std::vector<std::string> pieces = {"idle", "Idle", "timeline", "TimeLine 2", "state machine", "State Machine",
                                             "walk", "run",  "x",        " ",          "staff",         "EyeBlink",
                                             "\x1f\x36\x37\x04idle", "\x36\x37\x0aTimeline 1", "\x37\x03run",
                                             "\x39\x3b", "\x3b", "\x39"};
    // Besides the block keys, the list holds lengths that fit the pieces, such as 4 for "idle", 10
    // for "Timeline 1" and 13 for "state machine". They let a length and its text meet by chance.
    const std::vector<std::uint8_t> keys = {31, 54, 55, 57, 59, 1, 0, 3, 4, 5, 8, 10, 13, 0x9F, 0xFF, 0x80};
    std::uint64_t anchors = 0;
    std::uint64_t blocks = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes;
        const int parts = std::uniform_int_distribution<int>(0, 80)(rng);
        for (int i = 0; i < parts; ++i) {
            if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
                const auto& piece = pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
                bytes.insert(bytes.end(), piece.begin(), piece.end());
            } else {
                bytes.push_back(keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng)]);
            }
        }
        Diagnostics d;
        const auto fast = RevSignalProbe().analyze(bytes, d);
        EXPECT_TRUE(sameSignal(fast, referenceSignal(bytes))) << "round " << round;
        anchors += fast.animationNameAnchors + fast.stateMachineNameAnchors;
        blocks += fast.rawLinearAnimationBlocks;
    }
    EXPECT_GT(anchors, 100u);
    EXPECT_GT(blocks, 10u);
}

TEST(KeyFrameSignalProbeFuzz, BlockSearchMatchesTheLiteralRules) {
    std::mt19937 rng(kSeed);
    // 31, 54 and 55 appear twice to make complete blocks likelier. 'I' is also 73, so that letter
    // can serve as a key after a name.
    const std::vector<std::uint8_t> alphabet = {31, 31, 54, 54, 0xB6, 0x80, 55, 55, 0, 1, 2, 3, 4, 'a', 'I', 73,
                                                57, 0xA1, 0xA2, 0xFF};
    std::size_t total = 0;
    for (int round = 0; round < 400; ++round) {
        const auto bytes = randomBytes(rng, std::uniform_int_distribution<std::size_t>(0, 600)(rng), alphabet);
        const auto fast = findRawAnimationBlocks(bytes);
        const auto reference = referenceBlocks(bytes);
        // Stops the test on a size mismatch, since the loop indexes both lists. Matching by index
        // also requires the same order.
        ASSERT_EQ(fast.size(), reference.size()) << "round " << round;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].typeOffset, reference[i].typeOffset) << "round " << round;
            EXPECT_EQ(fast[i].headerHex, reference[i].headerHex) << "round " << round;
            EXPECT_EQ(fast[i].nameKeyOffset, reference[i].nameKeyOffset) << "round " << round;
        }
        total += fast.size();
    }
    EXPECT_GT(total, 50u);
}

// Starts and ends are drawn independently, so blocks may overlap, be unsorted or end before they
// start and contain nothing. The end is exclusive and the first match in list order wins: with 10
// to 30 listed before 20 to 40, offset 25 belongs to the former.
TEST(KeyFrameSignalProbeFuzz, BlockLocatorMatchesALinearSearch) {
    std::mt19937 rng(kSeed);
    for (int round = 0; round < 300; ++round) {
        RawAnimationBlockList blocks(std::uniform_int_distribution<std::size_t>(0, 12)(rng));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i].index = i;
            blocks[i].typeOffset = std::uniform_int_distribution<std::uint64_t>(0, 60)(rng);
            blocks[i].blockEnd = std::uniform_int_distribution<std::uint64_t>(0, 70)(rng);
        }
        const BlockLocator locator(blocks);
        for (std::uint64_t offset = 0; offset < 75; ++offset) {
            const RawAnimationBlock* expected = nullptr;
            for (const auto& block : blocks) {
                if (block.typeOffset <= offset && offset < block.blockEnd) {
                    expected = &block;
                    break;
                }
            }
            // Compares addresses, so find must return a pointer into this very list, or null when
            // no block covers the offset.
            EXPECT_EQ(locator.find(offset), expected) << "round " << round << " offset " << offset;
        }
    }
}

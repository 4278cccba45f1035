/*
 * Finds animation-like blocks and keyed-object and keyed-property records in raw bytes by
 * searching for key bytes and testing the fields around them. Block search starts at a name key,
 * checks the name and what follows it, then looks backwards for the type key and the fps field
 * that bound the header. The found list must go through de-duplication before its block ends,
 * indexes and id set are usable. The keyed-record scans work forwards from a type key instead, and
 * their results are joined to the block ids by hex text when the raw statistics are counted.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_raw.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>
#include <unordered_map>

namespace quorlin::rive_preview::keyframe_probe {

namespace {

constexpr std::uint8_t kAnimationTypeKey = 31;
constexpr std::uint8_t kNameKey = 55;
constexpr std::uint64_t kFpsKey = 54;
constexpr std::uint8_t kMarkerNear = 73;
constexpr std::uint8_t kMarkerDuration = 57;
constexpr std::uint8_t kMarkerLoop = 59;
constexpr std::uint64_t kMaxNameLength = 80;
// Both marker windows are counted from the first byte after the name.
constexpr std::uint64_t kNearMarkerReach = 16;
constexpr std::uint64_t kFarMarkerReach = 80;
// Farthest distance, in bytes, from the name key back to the type key.
constexpr std::uint64_t kTypeKeyReach = 95;
// The id is the header without its last byte, so two bytes are the least that leave an id of one
// byte.
constexpr std::uint64_t kMinBlockHeader = 2;
// Longest header the keyed-record scans try, so they test lengths 2 to 16.
constexpr std::uint64_t kFieldSearchReach = 16;
constexpr std::uint64_t kKeyedPropertyTypeKey = 26;
constexpr std::uint64_t kKeyedObjectTypeKey = 25;
constexpr std::uint64_t kOwnerRefKey = 71;
constexpr std::uint64_t kPropertyKeyKey = 53;
constexpr std::uint64_t kObjectIdKey = 51;
constexpr std::uint64_t kAnimationRefKey = 52;

bool isAsciiAlnum(std::uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// Bytes from 128 up are let through so that UTF-8 names pass; their encoding is not checked.
// Control bytes and punctuation outside the list reject the whole name.
bool isNameByte(std::uint8_t b) {
    if (isAsciiAlnum(b) || b >= 128) {
        return true;
    }
    switch (b) {
        case 32: case 35: case 38: case 39: case 40: case 41: case 44:
        case 45: case 46: case 47: case 63: case 91: case 93: case 95:
            return true;
        default:
            return false;
    }
}

// Stricter than isNameByte: a space, a dash or a parenthesis may occur inside a name but not begin
// it.
bool isNameStart(std::uint8_t b) { return isAsciiAlnum(b) || b == 35 || b == 91 || b == 95 || b >= 128; }

bool hasByte(const Bytes& bytes, std::uint64_t from, std::uint64_t to, std::uint8_t value) {
    // The range test comes first so that an empty window at the end of the data gives false and
    // the unsigned length cannot wrap.
    return from < to && std::memchr(bytes.data() + from, value, to - from) != nullptr;
}

// A field with key 54 may start at f; the first byte must carry the key's low bits.
bool isFpsField(const Bytes& bytes, std::uint64_t f) {
    // A cheap filter before the full field read. Both 0x36 and 0xB6 have the low bits 54; for 0xB6
    // the key continues in the next byte, so the decoded key is compared again below. The caller
    // must keep f inside the data.
    if ((bytes[f] & 0x7F) != kFpsKey) {
        return false;
    }
    const auto field = readLengthCodedField(bytes, f);
    return field && field->key == kFpsKey;
}

// Chooses the type key and the fps field of the block whose name key is at p.
// A type key t yields a header [t + 1, f) for every fps field f with at least a
// 2-byte header; the nearest t with any such f wins, and for it the header
// nearest to 4 bytes (the shorter on a tie). Whether a field starts at f does not
// depend on t, so the nearest usable t is the nearest one at least 3 bytes before
// the last fps field, and the best f is found by trying header lengths 4, 3, 5, 2, 6, 7, ...
std::optional<std::pair<std::uint64_t, std::uint64_t>> chooseTypeKeyAndField(const Bytes& bytes, std::uint64_t p) {
    // Clamped at zero because the offsets are unsigned. For p = 100 the type key may lie at 5 or
    // later, and the first possible fps field is at 8.
    const std::uint64_t lo = p > kTypeKeyReach ? p - kTypeKeyReach : 0;
    const std::uint64_t minField = lo + kMinBlockHeader + 1;
    std::optional<std::uint64_t> lastField;
    // Walks down from p to minField inclusive. The decrement inside the condition lets the loop
    // end without going below zero, even when minField is past p.
    for (std::uint64_t f = p + 1; f-- > minField;) {
        if (isFpsField(bytes, f)) {
            lastField = f;
            break;
        }
    }
    if (!lastField) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> typeOffset;
    // Starts at lastField - 3, the nearest type key that still leaves a 2-byte header. With the
    // last field at 98, t runs from 95 downwards.
    for (std::uint64_t t = *lastField - kMinBlockHeader; t-- > lo;) {
        if (bytes[t] == kAnimationTypeKey) {
            typeOffset = t;
            break;
        }
    }
    if (!typeOffset) {
        return std::nullopt;
    }
    const std::uint64_t t = *typeOffset;
    // Keeps every tried field at or before p. With p = 100 and t = 90 the longest header is 9,
    // which puts the field at 100.
    const std::uint64_t maxHeader = p - t - 1;
    std::array<std::uint64_t, 4> nearFirst = {4, 3, 5, 2};
    for (std::uint64_t header : nearFirst) {
        if (header <= maxHeader && isFpsField(bytes, t + 1 + header)) {
            return std::make_pair(t, t + 1 + header);
        }
    }
    // Lengths from 6 up only move away from 4, so plain ascending order keeps the nearest-first
    // rule.
    for (std::uint64_t header = 6; header <= maxHeader; ++header) {
        if (isFpsField(bytes, t + 1 + header)) {
            return std::make_pair(t, t + 1 + header);
        }
    }
    return std::nullopt;
}

} // namespace

RawAnimationBlockList findRawAnimationBlocks(const Bytes& bytes) {
    RawAnimationBlockList blocks;
    const std::uint64_t size = bytes.size();
    forEachEncodedOffset(bytes, {kNameKey}, 0, size, [&](std::uint64_t p) {
        // The length byte must exist; this also ensures that size - (p + 2) below does not wrap.
        if (p + 1 >= size) {
            return;
        }
        const std::uint64_t length = bytes[p + 1];
        // The length is read as one raw byte, which is enough since the limit of 80 is below 128.
        // An empty name or one that runs past the data is refused.
        if (length < 1 || length > kMaxNameLength || length > size - (p + 2)) {
            return;
        }
        const std::uint64_t nameStart = p + 2;
        const std::uint64_t z = nameStart + length;
        if (!isNameStart(bytes[nameStart]) ||
            !std::all_of(bytes.begin() + nameStart, bytes.begin() + z, isNameByte)) {
            return;
        }
        // One marker is enough: 73 within 16 bytes after the name, or 57 or 59 within 80. Only the
        // byte value is compared, not a whole field, so this thins out chance matches without
        // proving a block.
        if (!hasByte(bytes, z, std::min(z + kNearMarkerReach, size), kMarkerNear) &&
            !hasByte(bytes, z, std::min(z + kFarMarkerReach, size), kMarkerDuration) &&
            !hasByte(bytes, z, std::min(z + kFarMarkerReach, size), kMarkerLoop)) {
            return;
        }
        const auto chosen = chooseTypeKeyAndField(bytes, p);
        if (!chosen) {
            return;
        }
        RawAnimationBlock block;
        // Provisional, as is blockEnd: de-duplication assigns both again.
        block.index = blocks.size();
        block.typeOffset = chosen->first;
        block.headerHex = bytesToHex(bytes, chosen->first + 1, chosen->second);
        // Drops the last header byte. With the type key at 90 and the field at 95, the header is
        // bytes 91 to 94, 8 hex digits, and the id is the first 6. The minimum header of 2 bytes
        // keeps the subtraction from wrapping.
        block.idHex = block.headerHex.substr(0, block.headerHex.size() - 2);
        block.nameKeyOffset = p;
        block.nameStart = nameStart;
        block.nameEnd = z;
        block.name.assign(bytes.begin() + nameStart, bytes.begin() + z);
        block.blockEnd = size;
        blocks.push_back(std::move(block));
    });
    return blocks;
}

// Takes the list by value because the kept blocks are moved out of it.
RawAnimationBlocks dedupeRawAnimationBlocks(RawAnimationBlockList found, std::uint64_t fileSize,
                                            RevKeyFrameProbeSummary& summary) {
    RawAnimationBlocks result;
    // The first block of every (typeOffset, idHex) pair is kept: sort positions
    // by the pair, keeping found order within a pair, and mark the later ones.
    std::vector<std::size_t> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return found[a].typeOffset != found[b].typeOffset ? found[a].typeOffset < found[b].typeOffset
                                                          : found[a].idHex < found[b].idHex;
    });
    std::vector<bool> duplicate(found.size(), false);
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Comparing with the direct predecessor is enough, since equal pairs are adjacent after
        // sorting and the stable sort puts the first found in front. Of (40, a), (40, a), (40, b)
        // only the second is marked.
        const auto& previous = found[order[i - 1]];
        const auto& current = found[order[i]];
        duplicate[order[i]] = previous.typeOffset == current.typeOffset && previous.idHex == current.idHex;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (duplicate[i]) {
            continue;
        }
        found[i].index = result.blocks.size();
        result.blocks.push_back(std::move(found[i]));
    }
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        auto& block = result.blocks[i];
        // The end is the type offset of the next kept block in list order. Two neighbours that
        // share a type offset but have different ids leave the first with an empty range; the last
        // block reaches to the end of the file.
        block.blockEnd = i + 1 < result.blocks.size() ? result.blocks[i + 1].typeOffset : fileSize;
        // Blocks at different offsets may share an id, so this set can be smaller than the block
        // list.
        result.identities.insert(block.idHex);
        ++result.nameTally[block.name];
    }
    summary.revTimelineAnimationBlocks = result.blocks.size();
    summary.revRawUniqueAnimationBlockNames = result.nameTally.size();
    return result;
}

// Keeps a reference to the list and stores indexes into it, so the list must outlive the locator
// and must not change. For blocks [10, 50) and [30, 70) the segments start at 10, 30, 50 and 70
// and answer block 0, block 0, block 1 and none.
BlockLocator::BlockLocator(const RawAnimationBlockList& blocks) : m_blocks(blocks) {
    // Sweep over range starts and ends; between two boundaries the set of
    // covering blocks is fixed, and the first of them in list order answers.
    struct Event {
        std::uint64_t at;
        bool opens;
        std::size_t block;
    };
    std::vector<Event> events;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Empty ranges must stay out: their open and close would share an offset, and a close
        // handled before its open would leave the block open for good.
        if (blocks[i].typeOffset < blocks[i].blockEnd) {
            events.push_back({blocks[i].typeOffset, true, i});
            events.push_back({blocks[i].blockEnd, false, i});
        }
    }
    // Order among events at the same offset does not matter, because the two events of one block
    // have different offsets and all events of an offset are applied before a segment is stored.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    std::set<std::size_t> open;
    for (std::size_t i = 0; i < events.size();) {
        const std::uint64_t at = events[i].at;
        for (; i < events.size() && events[i].at == at; ++i) {
            if (events[i].opens) {
                open.insert(events[i].block);
            } else {
                open.erase(events[i].block);
            }
        }
        m_segmentStarts.push_back(at);
        // The set is ordered, so its first element is the lowest list index among the covering
        // blocks.
        m_segmentBlocks.push_back(open.empty() ? std::nullopt : std::optional<std::size_t>(*open.begin()));
    }
}

// The last segment starting at or before the offset decides. In the example above, 49 falls in the
// segment from 30 and gives block 0, 50 gives block 1, and 5 or 70 gives null.
const RawAnimationBlock* BlockLocator::find(std::uint64_t offset) const {
    const auto it = std::upper_bound(m_segmentStarts.begin(), m_segmentStarts.end(), offset);
    if (it == m_segmentStarts.begin()) {
        return nullptr;
    }
    const auto& block = m_segmentBlocks[static_cast<std::size_t>(it - m_segmentStarts.begin()) - 1];
    return block ? &m_blocks[*block] : nullptr;
}

// For each type key, tries header lengths from 2 to 16 and takes the shortest one followed by an
// owner reference field and, directly after it, a property key field. Each reported occurrence
// yields at most one candidate.
std::vector<RawKeyedPropertyCandidate> scanLengthCodedKeyedPropertyCandidates(const Bytes& bytes) {
    std::vector<RawKeyedPropertyCandidate> candidates;
    const std::uint64_t size = bytes.size();
    forEachTypeKeyOccurrence(bytes, kKeyedPropertyTypeKey, [&](std::uint64_t t) {
        const std::uint64_t e = t + 1;
        const std::uint64_t limit = std::min(e + kFieldSearchReach, size);
        for (std::uint64_t i = 0; e + i <= limit; ++i) {
            // Lengths below 2 would leave no id byte, and the bounds test must come before the
            // byte is read.
            if (i < 2 || e + i >= size || (bytes[e + i] & 0x7F) != kOwnerRefKey) {
                continue;  // the key's first byte carries its low seven bits
            }
            const auto owner = readLengthCodedField(bytes, e + i);
            if (!owner || owner->key != kOwnerRefKey) {
                continue;
            }
            const auto property = readLengthCodedField(bytes, owner->valueEnd);
            std::uint64_t propertyKey = 0;
            // The value must be one varint that fills the field exactly; leftover bytes reject
            // this position and the search goes on with a longer header.
            if (!property || property->key != kPropertyKeyKey ||
                !decodeUVarBytesExactly(bytes, property->valueStart, property->length, propertyKey)) {
                continue;
            }
            RawKeyedPropertyCandidate candidate;
            candidate.offset = t;
            candidate.idHex = bytesToHex(bytes, e, e + i - 1);
            candidate.keyedObjectRefHex = bytesToHex(bytes, owner->valueStart, owner->valueEnd);
            candidate.propertyKey = propertyKey;
            candidate.headerHex = bytesToHex(bytes, e, e + i);
            // An owner field of length zero gives an empty reference. The break is then not
            // reached, so longer headers are still tried.
            if (!candidate.idHex.empty() && !candidate.keyedObjectRefHex.empty()) {
                candidates.push_back(std::move(candidate));
                break;
            }
        }
    });
    // Gives offset order whatever order the occurrences were reported in.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return candidates;
}

// Same search as for keyed properties, with an object id field followed directly by an animation
// reference field. Both values are kept as raw hex and are not decoded as numbers.
std::vector<RawKeyedObjectCandidate> scanLengthCodedKeyedObjectCandidates(const Bytes& bytes) {
    std::vector<RawKeyedObjectCandidate> candidates;
    const std::uint64_t size = bytes.size();
    forEachTypeKeyOccurrence(bytes, kKeyedObjectTypeKey, [&](std::uint64_t t) {
        const std::uint64_t e = t + 1;
        const std::uint64_t limit = std::min(e + kFieldSearchReach, size);
        for (std::uint64_t i = 0; e + i <= limit; ++i) {
            if (i < 2 || e + i >= size || (bytes[e + i] & 0x7F) != kObjectIdKey) {
                continue;  // the key's first byte carries its low seven bits
            }
            const auto objectId = readLengthCodedField(bytes, e + i);
            if (!objectId || objectId->key != kObjectIdKey) {
                continue;
            }
            const auto animation = readLengthCodedField(bytes, objectId->valueEnd);
            if (!animation || animation->key != kAnimationRefKey) {
                continue;
            }
            RawKeyedObjectCandidate candidate;
            candidate.offset = t;
            candidate.idHex = bytesToHex(bytes, e, e + i - 1);
            candidate.objectIdHex = bytesToHex(bytes, objectId->valueStart, objectId->valueEnd);
            // Kept in the same hex form as a block's idHex, so ownership can be tested by
            // comparing text.
            candidate.animationRefHex = bytesToHex(bytes, animation->valueStart, animation->valueEnd);
            candidate.headerHex = bytesToHex(bytes, e, e + i);
            if (!candidate.idHex.empty() && !candidate.objectIdHex.empty() && !candidate.animationRefHex.empty()) {
                candidates.push_back(std::move(candidate));
                break;
            }
        }
    });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return candidates;
}

// Several slots are incremented rather than assigned, so the summary should hold zeros in them and
// the function should run once per summary.
void countRawKeyedRecords(const std::vector<RawKeyedObjectCandidate>& keyedObjects,
                          const std::vector<RawKeyedPropertyCandidate>& keyedProperties,
                          const std::unordered_set<std::string>& blockIdentities,
                          RevKeyFrameProbeSummary& summary) {
    summary.revRawLengthCodedKeyedObjects = keyedObjects.size();
    summary.revRawLengthCodedKeyedProperties = keyedProperties.size();

    // Indexed by headerBucket, so the entries must stay in the order of its buckets, from the
    // shortest headers to the longest.
    std::array<std::uint64_t RevKeyFrameProbeSummary::*, kHeaderBucketCount> knownAnimationByHeader = {
        &RevKeyFrameProbeSummary::revRawKnownAnimationKeyedObjectsHeaderLt4,
        &RevKeyFrameProbeSummary::revRawKnownAnimationKeyedObjectsHeader4,
        &RevKeyFrameProbeSummary::revRawKnownAnimationKeyedObjectsHeader5To8,
        &RevKeyFrameProbeSummary::revRawKnownAnimationKeyedObjectsHeader9To12,
        &RevKeyFrameProbeSummary::revRawKnownAnimationKeyedObjectsHeaderGt12,
    };
    std::unordered_set<std::string> animationRefs;
    std::unordered_map<std::string, std::uint64_t> headerById;
    std::unordered_map<std::string, std::string> animationById;
    for (const auto& ko : keyedObjects) {
        animationRefs.insert(ko.animationRefHex);
        // For a repeated id the last object wins in both maps, while the counters below still
        // count each record.
        headerById[ko.idHex] = headerLength(ko.headerHex);
        animationById[ko.idHex] = ko.animationRefHex;
        if (blockIdentities.count(ko.animationRefHex) != 0) {
            ++summary.revRawKeyedObjectsWithKnownAnimation;
            ++(summary.*knownAnimationByHeader[headerBucket(headerLength(ko.headerHex))]);
        } else {
            ++summary.revRawKeyedObjectsWithUnknownAnimation;
        }
    }
    summary.revRawUniqueAnimationRefsFromKeyedObjects = animationRefs.size();

    std::array<std::uint64_t RevKeyFrameProbeSummary::*, kHeaderBucketCount> refsByHeader = {
        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeaderLt4,
        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader4,
        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader5To8,
        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeader9To12,
        &RevKeyFrameProbeSummary::revRawKeyedPropertyRefsHeaderGt12,
    };
    std::array<std::uint64_t RevKeyFrameProbeSummary::*, kHeaderBucketCount> uniqueRefsByHeader = {
        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4,
        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader4,
        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8,
        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12,
        &RevKeyFrameProbeSummary::revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12,
    };
    std::unordered_set<std::string> reachedAnimations;
    std::array<std::unordered_set<std::string>, kHeaderBucketCount> refsInBucket;
    for (const auto& kp : keyedProperties) {
        const auto header = headerById.find(kp.keyedObjectRefHex);
        if (header == headerById.end()) {
            ++summary.revRawKeyedPropertiesWithUnknownKeyedObject;
            continue;
        }
        ++summary.revRawKeyedPropertiesWithKnownKeyedObject;
        // The id was found in headerById and both maps are filled together, so this lookup does
        // not insert an empty entry.
        const std::string& animationRef = animationById[kp.keyedObjectRefHex];
        if (blockIdentities.count(animationRef) != 0) {
            reachedAnimations.insert(animationRef);
        }
        const std::size_t bucket = headerBucket(header->second);
        ++(summary.*refsByHeader[bucket]);
        // A reference has one stored header length and so falls into one bucket only; the unique
        // counts of the buckets add up to all known references.
        refsInBucket[bucket].insert(kp.keyedObjectRefHex);
    }
    summary.revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects = reachedAnimations.size();
    for (std::size_t bucket = 0; bucket < kHeaderBucketCount; ++bucket) {
        summary.*uniqueRefsByHeader[bucket] = refsInBucket[bucket].size();
    }
}

} // namespace quorlin::rive_preview::keyframe_probe

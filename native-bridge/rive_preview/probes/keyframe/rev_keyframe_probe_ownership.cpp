/*
 * Sorts keyed objects, keyed properties and explicit-value keyframes by header length (3, 4, or 5
 * to 8 bytes) and accepts those whose references fit together. Objects are closed first against
 * the animation block ids, then properties against the closed objects, then short and nonstandard
 * keyframes against the closed properties, so the sets must be built in that order. Records with
 * 4-byte headers also enter the final lists without an owner check. Accepted keyframes are
 * pointers into the candidate list, which must outlive the result and stay unchanged.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_ownership.hpp"

#include <map>
#include <set>

namespace quorlin::rive_preview::keyframe_probe {

namespace {

constexpr std::uint64_t kStandardHeader = 4;
constexpr std::uint64_t kShortHeader = 3;
constexpr std::uint64_t kMinNonstandardHeader = 5;
constexpr std::uint64_t kMaxNonstandardHeader = 8;

bool isNonstandardHeader(std::uint64_t header) {
    return header >= kMinNonstandardHeader && header <= kMaxNonstandardHeader;
}

bool contains(const IdSet& set, const std::string& id) { return set.count(id) != 0; }

// Header digit count rounded down to even, compared against a header length.
bool roundedHeaderIs(const std::string& headerHex, std::uint64_t headerBytes) {
    // Clearing the lowest bit drops an odd trailing digit: 9 digits round to 8 and match a 4-byte
    // header, 7 digits round to 6 and match a 3-byte one.
    return (headerHex.size() & ~static_cast<std::size_t>(1)) == 2 * headerBytes;
}

bool isShortKeyFrameType(std::uint64_t typeKey) {
    return typeKey == 30 || typeKey == 37 || typeKey == 50 || typeKey == 84;
}

} // namespace

ClosedOwnership closeOwnership(const KeyFrameCandidates& candidates,
                               const std::vector<RawKeyedPropertyCandidate>& keyedProperties,
                               const std::vector<RawKeyedObjectCandidate>& keyedObjects,
                               const IdSet& blockIdentities, RevKeyFrameProbeSummary& summary) {
    ClosedOwnership result;

    // Standard keyframes (4-byte header) and the short Double keyframes paired with them.
    KeyFrameRefs standardKeyFrames;
    IdSet standardRefs;
    for (const auto& c : candidates) {
        // The header length alone admits these; neither a value nor a known owner is required at
        // this point.
        if (keyframeHeaderLength(c) == kStandardHeader) {
            standardKeyFrames.push_back(&c);
            standardRefs.insert(c.keyedPropertyRefHex);
        }
    }
    KeyFrameRefs pairedShort;
    std::set<std::uint64_t> pairedShortOffsets;
    for (const auto& c : candidates) {
        // A short candidate counts as paired only with a frame, a value and a 4-byte keyframe that
        // names the same keyed property. That keyframe may come later in the list, so standardRefs
        // has to be complete before this loop.
        if (c.typeKey == 30 && keyframeHeaderLength(c) == kShortHeader && c.fields.has(KeyFrameField::frame) &&
            !c.valueHex.empty() && contains(standardRefs, c.keyedPropertyRefHex)) {
            pairedShort.push_back(&c);
            pairedShortOffsets.insert(c.offset);
        }
    }

    // An object whose animation reference matches no block id enters none of the object sets
    // below, whatever its header length.
    auto owned = [&](const RawKeyedObjectCandidate& ko) { return contains(blockIdentities, ko.animationRefHex); };

    IdSet standardObjects;
    for (const auto& ko : keyedObjects) {
        if (owned(ko) && headerLength(ko.headerHex) == kStandardHeader) {
            standardObjects.insert(ko.idHex);
        }
    }
    IdSet standardProperties;
    for (const auto& kp : keyedProperties) {
        // A 4-byte property closes only through a 4-byte object; one that names a 3-byte object
        // stays out of this set.
        if (headerLength(kp.headerHex) == kStandardHeader && contains(standardObjects, kp.keyedObjectRefHex)) {
            standardProperties.insert(kp.idHex);
        }
    }
    IdSet closedShortObjects;
    for (const auto& ko : keyedObjects) {
        if (owned(ko) && headerLength(ko.headerHex) == kShortHeader) {
            closedShortObjects.insert(ko.idHex);
        }
    }
    // An alias, so filling this set also fills the result.
    IdSet& closedShortProperties = result.closedShortKeyedProperties;
    for (const auto& kp : keyedProperties) {
        // A short property may hang on a short or a standard object, but not on one with a 5 to 8
        // byte header.
        if (headerLength(kp.headerHex) == kShortHeader && (contains(closedShortObjects, kp.keyedObjectRefHex) ||
                                                           contains(standardObjects, kp.keyedObjectRefHex))) {
            closedShortProperties.insert(kp.idHex);
        }
    }
    IdSet shortOrStandardProperties = closedShortProperties;
    shortOrStandardProperties.insert(standardProperties.begin(), standardProperties.end());
    summary.revClosedShortKeyedObjects = closedShortObjects.size();
    summary.revClosedShortKeyedProperties = closedShortProperties.size();

    IdSet nonstandardObjects;
    for (const auto& ko : keyedObjects) {
        if (owned(ko) && isNonstandardHeader(headerLength(ko.headerHex))) {
            nonstandardObjects.insert(ko.idHex);
        }
    }
    // A nonstandard property may hang on a closed object of any header length from 3 to 8, so all
    // three object sets are joined first.
    IdSet closedObjects = standardObjects;
    closedObjects.insert(closedShortObjects.begin(), closedShortObjects.end());
    closedObjects.insert(nonstandardObjects.begin(), nonstandardObjects.end());
    IdSet nonstandardProperties;
    for (const auto& kp : keyedProperties) {
        if (isNonstandardHeader(headerLength(kp.headerHex)) && contains(closedObjects, kp.keyedObjectRefHex)) {
            nonstandardProperties.insert(kp.idHex);
        }
    }
    summary.revClosedNonstandardKeyedObjects = nonstandardObjects.size();
    summary.revClosedNonstandardKeyedProperties = nonstandardProperties.size();

    for (const auto& kp : keyedProperties) {
        // Covers closed and unclosed properties alike. A repeated id overwrites the earlier entry
        // without loss: the scans cut the id from the header by dropping its last byte, so equal
        // ids mean equal header lengths.
        result.keyedPropertyHeaderById[kp.idHex] = headerLength(kp.headerHex);
    }
    for (const auto& kp : keyedProperties) {
        if (contains(standardProperties, kp.idHex) || contains(closedShortProperties, kp.idHex) ||
            contains(nonstandardProperties, kp.idHex)) {
            result.acceptedKeyedPropertyHeaderById[kp.idHex] = headerLength(kp.headerHex);
        }
    }

    KeyFrameRefs closedShortKeyFrames;
    KeyFrameRefs nonstandardKeyFrames;
    for (const auto& c : candidates) {
        // The test is by offset, so a paired keyframe is not counted again as closed short, and
        // any other candidate at that offset is passed over too.
        if (pairedShortOffsets.count(c.offset) != 0) {
            continue;
        }
        const std::uint64_t h = keyframeHeaderLength(c);
        if (isShortKeyFrameType(c.typeKey) && h == kShortHeader && !c.valueHex.empty() &&
            contains(shortOrStandardProperties, c.keyedPropertyRefHex)) {
            closedShortKeyFrames.push_back(&c);
        }
        const auto accepted = result.acceptedKeyedPropertyHeaderById.find(c.keyedPropertyRefHex);
        // The keyframe header must equal the property header or be one byte longer, and lie within
        // 5 to 8. A 4-byte property therefore admits only 5, a 6-byte one admits 6 or 7, and an
        // 8-byte one only 8.
        if (accepted != result.acceptedKeyedPropertyHeaderById.end() && isNonstandardHeader(h) &&
            accepted->second <= h && h <= accepted->second + 1 && !c.valueHex.empty()) {
            nonstandardKeyFrames.push_back(&c);
        }
    }
    summary.revClosedShortExplicitValueKeyFrames = closedShortKeyFrames.size();
    summary.revClosedNonstandardExplicitValueKeyFrames = nonstandardKeyFrames.size();

    // One keyframe survives per offset, and the map yields them in ascending offset order. Lists
    // later in the loop overwrite earlier ones, so at a shared offset a nonstandard keyframe
    // replaces a standard one. The accepted total can thus be smaller than the sum of the four
    // lists.
    std::map<std::uint64_t, const LengthCodedKeyFrameCandidate*> merged;
    for (const auto* list : {&standardKeyFrames, &pairedShort, &closedShortKeyFrames, &nonstandardKeyFrames}) {
        for (const auto* c : *list) {
            merged[c->offset] = c;
        }
    }
    for (const auto& entry : merged) {
        result.acceptedExplicitKeyFrames.push_back(entry.second);
    }
    summary.revAcceptedExplicitValueKeyFrames = result.acceptedExplicitKeyFrames.size();
    summary.revPairedShortExplicitValueKeyFrames = pairedShort.size();

    IdSet explicitRefs;
    for (const auto* c : result.acceptedExplicitKeyFrames) {
        explicitRefs.insert(c->keyedPropertyRefHex);
    }

    for (const auto& kp : keyedProperties) {
        // Wider than the closed sets: a 4-byte header is enough by itself, and a 3-byte one also
        // passes when an accepted keyframe refers to the property. Headers above 8 bytes never
        // pass.
        if (roundedHeaderIs(kp.headerHex, kStandardHeader) ||
            (roundedHeaderIs(kp.headerHex, kShortHeader) && contains(explicitRefs, kp.idHex)) ||
            contains(closedShortProperties, kp.idHex) || contains(nonstandardProperties, kp.idHex)) {
            result.acceptedKeyedProperties.push_back(kp);
            result.acceptedOwnerRefs.insert(kp.keyedObjectRefHex);
        }
    }
    summary.revTimelineUniqueKeyedObjectRefs = result.acceptedOwnerRefs.size();

    // Runs after the property loop because a 3-byte object is accepted only when an accepted
    // property names it, which needs the finished acceptedOwnerRefs.
    for (const auto& ko : keyedObjects) {
        if (roundedHeaderIs(ko.headerHex, kStandardHeader) ||
            (roundedHeaderIs(ko.headerHex, kShortHeader) && contains(result.acceptedOwnerRefs, ko.idHex)) ||
            contains(nonstandardObjects, ko.idHex)) {
            result.acceptedKeyedObjects.push_back(ko);
        }
    }
    summary.revTimelineKeyedObjectBlocks = result.acceptedKeyedObjects.size();
    summary.revTimelineKeyedPropertyBlocks = result.acceptedKeyedProperties.size();

    for (const auto& kp : result.acceptedKeyedProperties) {
        // Unlike standardProperties, this takes every accepted 4-byte property, including those
        // whose object was not closed.
        if (headerLength(kp.headerHex) == kStandardHeader) {
            result.standardAcceptedKeyedPropertyIds.insert(kp.idHex);
        }
    }
    return result;
}

} // namespace quorlin::rive_preview::keyframe_probe

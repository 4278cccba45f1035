/*
 * Reduces the accepted and default-value keyframes to one per meaning, keeps those with an
 * accepted keyed property, and fills the timeline part of the summary. Explicit and default
 * candidates are first merged in offset order, then de-duplicated by signature, then followed
 * through property and object to an animation block. When all blocks share one name, a further
 * step may keep only the keyframes of the leading animation. The diagnostics read the finished
 * summary, so they must come after the counting. Keyframes are handled as pointers throughout, so
 * the lists that hold them must stay alive and unchanged.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_semantics.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace quorlin::rive_preview::keyframe_probe {

namespace {

constexpr std::uint64_t kStandardHeader = 4;
constexpr std::uint64_t kDrawTargetPropertyKey = 121;
constexpr std::uint64_t kMinNamedBlockLength = 3;
constexpr std::uint64_t kMinSingleNameBlocks = 3;

// Changes ASCII letters only; UTF-8 bytes pass through untouched and the result does not depend on
// the locale.
std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch + 32);
        }
    }
    return out;
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Branches so that the unsigned subtraction cannot wrap: 3 and 5 both give 1, and 6 gives 2.
std::uint64_t distanceFromStandard(std::uint64_t h) {
    return h > kStandardHeader ? h - kStandardHeader : kStandardHeader - h;
}

// Whether the candidate at hand should replace the stored one with the same signature.
bool replacesStored(const LengthCodedKeyFrameCandidate& candidate, const LengthCodedKeyFrameCandidate& stored,
                    const HeaderById& headers) {
    // The rules apply in order, and the first that separates the two decides. If the property
    // header is 5, a candidate with header 5 replaces a stored one with header 4, because
    // agreement with the property comes before the standard length.
    const std::uint64_t hc = keyframeHeaderLength(candidate);
    const std::uint64_t hs = keyframeHeaderLength(stored);
    auto consistent = [&](const LengthCodedKeyFrameCandidate& c, std::uint64_t h) {
        // A reference to an unknown property makes a candidate inconsistent, whatever its header
        // length.
        const auto it = headers.find(c.keyedPropertyRefHex);
        return it != headers.end() && it->second == h;
    };
    const bool cc = consistent(candidate, hc);
    const bool cs = consistent(stored, hs);
    if (cc != cs) {
        return cc;
    }
    if ((hc == kStandardHeader) != (hs == kStandardHeader)) {
        return hc == kStandardHeader;
    }
    if (distanceFromStandard(hc) != distanceFromStandard(hs)) {
        return distanceFromStandard(hc) < distanceFromStandard(hs);
    }
    // Reached for equal distances, such as headers 3 and 5. At the same offset this is false, so
    // the stored candidate stays.
    return candidate.offset < stored.offset;
}

// Judges only the name and header; the caller has to check that nothing refers to the block.
// "Timeline 1" passes with a 3-byte header, "Idle" needs 4 or 5, and "123" fails for lack of a
// letter.
bool isUnreferencedNamedBlock(const RawAnimationBlock& block) {
    const std::string name = lowered(block.name);
    const bool timeline = startsWith(name, "timeline");
    const std::uint64_t header = headerLength(block.headerHex);
    const bool headerFits = timeline ? (header >= 3 && header <= 5) : (header == 4 || header == 5);
    // The length is in bytes, so a single three-byte UTF-8 character is long enough.
    if (!headerFits || block.name.size() < kMinNamedBlockLength ||
        name.find("state machine") != std::string::npos) {
        return false;
    }
    const bool hasLetter = std::any_of(block.name.begin(), block.name.end(), [](char ch) {
        // Converted to unsigned first, since plain char may be signed and bytes from 128 up would
        // then compare as negative.
        const auto b = static_cast<unsigned char>(ch);
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 128;
    });
    return timeline || hasLetter;
}

// The parts of a signature, compared and hashed without building its text: no
// part can hold the separator, so equal parts and equal texts are the same thing.
struct SignatureParts {
    // The text members are views that own nothing, so the candidate a key was made from must
    // outlive every map that uses it.
    std::string_view keyedPropertyRefHex;
    // Stays optional so that a missing frame differs from frame 0, as "?" differs from "0" in the
    // text form.
    std::optional<std::uint64_t> frame;
    std::string_view typeName;
    std::string_view valueHex;
    bool defaultValue;

    explicit SignatureParts(const LengthCodedKeyFrameCandidate& c)
        : keyedPropertyRefHex(c.keyedPropertyRefHex), frame(c.frame), typeName(c.typeName), valueHex(c.valueHex),
          defaultValue(c.defaultValue) {}

    bool operator==(const SignatureParts& other) const {
        return keyedPropertyRefHex == other.keyedPropertyRefHex && frame == other.frame &&
               typeName == other.typeName && valueHex == other.valueHex && defaultValue == other.defaultValue;
    }
};

// Has to draw on the same parts as operator==, or equal signatures could land in different buckets
// and both survive.
struct SignatureHash {
    std::size_t operator()(const SignatureParts& s) const {
        std::size_t h = std::hash<std::string_view>()(s.keyedPropertyRefHex);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        // The substitute for a missing frame may coincide with the hash of a real frame; that
        // costs only a collision, because equality still compares the optional itself.
        mix(s.frame ? std::hash<std::uint64_t>()(*s.frame) : 0x5bd1e995u);
        mix(std::hash<std::string_view>()(s.typeName));
        mix(std::hash<std::string_view>()(s.valueHex));
        mix(s.defaultValue ? 1 : 2);
        return h;
    }
};

} // namespace

// Text form of SignatureParts; a part added to one must be added to the other. Reference 0a1b, no
// frame, type name T, an empty value and the default flag give "0a1b|?|T||1".
std::string keyFrameSignature(const LengthCodedKeyFrameCandidate& candidate) {
    return candidate.keyedPropertyRefHex + "|" + (candidate.frame ? std::to_string(*candidate.frame) : "?") + "|" +
           std::string(candidate.typeName) + "|" + candidate.valueHex + "|" + (candidate.defaultValue ? "1" : "0");
}

// Keeps one candidate per signature, chosen by replacesStored, and returns the survivors by
// ascending offset.
KeyFrameRefs dedupeSemanticKeyFrameCandidates(const KeyFrameRefs& combined, const HeaderById& keyedPropertyHeaderById) {
    std::unordered_map<SignatureParts, const LengthCodedKeyFrameCandidate*, SignatureHash> bySignature;
    bySignature.reserve(combined.size());
    for (const auto* c : combined) {
        auto [it, inserted] = bySignature.emplace(SignatureParts(*c), c);
        if (!inserted && replacesStored(*c, *it->second, keyedPropertyHeaderById)) {
            // Only the mapped pointer changes. The key keeps its views into the first candidate,
            // which is why a replaced candidate must stay alive as well.
            it->second = c;
        }
    }
    KeyFrameRefs semantic;
    semantic.reserve(bySignature.size());
    // The hash map yields entries in no fixed order, so the sort below is what makes the result
    // repeatable.
    for (const auto& entry : bySignature) {
        semantic.push_back(entry.second);
    }
    // Offsets of distinct survivors may coincide; break ties by the combination order.
    std::unordered_map<const LengthCodedKeyFrameCandidate*, std::size_t> position;
    for (std::size_t i = 0; i < combined.size(); ++i) {
        // If a pointer is listed twice, emplace keeps its first position.
        position.emplace(combined[i], i);
    }
    std::sort(semantic.begin(), semantic.end(), [&](const auto* a, const auto* b) {
        return a->offset != b->offset ? a->offset < b->offset : position.at(a) < position.at(b);
    });
    return semantic;
}

void countOwnedKeyFrames(const RawAnimationBlocks& blocks, const ClosedOwnership& ownership,
                         const DefaultKeyFrames& defaults, RevKeyFrameProbeSummary& summary) {
    // Explicit keyframes go in first, and the stable sort below preserves that order at equal
    // offsets. Reordering the appended lists can therefore change which of two otherwise equal
    // candidates is kept.
    KeyFrameRefs combined = ownership.acceptedExplicitKeyFrames;
    auto append = [&](const KeyFrameCandidates& list) {
        for (const auto& c : list) {
            combined.push_back(&c);
        }
    };
    append(defaults.defaultValue);
    append(defaults.closedShortDefaultValue);
    append(defaults.closedShortDefaultId);
    append(defaults.nonstandardDefaultValue);
    append(defaults.standardDefaultBool);
    // These two lists already hold pointers, so they are copied as they are instead of going
    // through append.
    combined.insert(combined.end(), defaults.singleFieldDefaultBool.begin(), defaults.singleFieldDefaultBool.end());
    combined.insert(combined.end(), defaults.frameOnlyDefaultBool.begin(), defaults.frameOnlyDefaultBool.end());
    append(defaults.nonstandardDefaultId);
    std::stable_sort(combined.begin(), combined.end(),
                     [](const auto* a, const auto* b) { return a->offset < b->offset; });
    const KeyFrameRefs semantic = dedupeSemanticKeyFrameCandidates(combined, ownership.keyedPropertyHeaderById);

    std::unordered_map<std::string, const RawKeyedPropertyCandidate*> propertyById;
    for (const auto& kp : ownership.acceptedKeyedProperties) {
        // The last property with a given id wins, as it does for objects below; for blocks,
        // emplace keeps the first.
        propertyById[kp.idHex] = &kp;
    }
    KeyFrameRefs owned;
    for (const auto* c : semantic) {
        // This is the ownership test for keyframes: 4-byte explicit ones were accepted without it
        // and can still fall out here.
        if (propertyById.count(c->keyedPropertyRefHex) != 0) {
            owned.push_back(c);
        }
    }

    std::unordered_map<std::string, const RawKeyedObjectCandidate*> objectById;
    for (const auto& ko : ownership.acceptedKeyedObjects) {
        objectById[ko.idHex] = &ko;
    }
    std::unordered_map<std::string, const RawAnimationBlock*> blockById;
    for (const auto& block : blocks.blocks) {
        blockById.emplace(block.idHex, &block);
    }
    IdSet referencedAnimations;
    for (const auto& ko : ownership.acceptedKeyedObjects) {
        // A reference that matches no block is left out, so this counts animations actually found.
        if (blockById.count(ko.animationRefHex) != 0) {
            referencedAnimations.insert(ko.animationRefHex);
        }
    }
    summary.revTimelineUniqueAnimationRefs = referencedAnimations.size();

    for (const auto& block : blocks.blocks) {
        // Counts blocks, not ids: two blocks that share an unreferenced id add two.
        if (referencedAnimations.count(block.idHex) == 0 && isUnreferencedNamedBlock(block)) {
            ++summary.revTimelineUnreferencedNamedAnimationBlocks;
        }
    }

    // One name behind many raw blocks: keep only the keyframes of the animation
    // that clearly dominates, the others are copies under the same name.
    if (blocks.nameTally.size() == 1 && blocks.blocks.size() >= kMinSingleNameBlocks) {
        // Notes are kept by offset, so owned keyframes that share an offset also share the note
        // written last, while the tally counts each of them.
        std::unordered_map<std::uint64_t, std::string> noteByOffset;
        std::map<std::string, std::uint64_t> tally;
        for (const auto* c : owned) {
            // Cannot throw, because owned holds only keyframes whose property is in the map.
            const RawKeyedPropertyCandidate* kp = propertyById.at(c->keyedPropertyRefHex);
            const auto ko = objectById.find(kp->keyedObjectRefHex);
            if (ko != objectById.end()) {
                noteByOffset[c->offset] = ko->second->animationRefHex;
                ++tally[ko->second->animationRefHex];
            }
        }
        if (tally.size() > 1) {
            std::vector<std::pair<std::string, std::uint64_t>> ranked(tally.begin(), tally.end());
            // Orders by count, highest first; equal counts keep the id order of the map.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            // Needs a strict lead. Counts of 6 and 5 drop the 5, while 5 and 5 leave every
            // keyframe in place.
            if (ranked[0].second > ranked[1].second) {
                const std::string& winner = ranked[0].first;
                const std::size_t before = owned.size();
                owned.erase(std::remove_if(owned.begin(), owned.end(),
                                           [&](const LengthCodedKeyFrameCandidate* c) {
                                               const auto note = noteByOffset.find(c->offset);
                                               // Keyframes without a note, whose property names no
                                               // accepted object, are dropped together with those
                                               // of the other animations.
                                               return note == noteByOffset.end() || note->second != winner;
                                           }),
                            owned.end());
                summary.revSingleNameManyRawAnimationDropApplied = true;
                summary.revSingleNameManyRawAnimationDroppedKeyFrames = before - owned.size();
            }
        }
    }

    summary.revAcceptedLengthCodedKeyFrames = owned.size();
    // Taken after the single-name step, so keyframes dropped there are part of this difference
    // too.
    summary.revDiscardedUnownedKeyFrames = semantic.size() > owned.size() ? semantic.size() - owned.size() : 0;

    IdSet propertyRefs;
    IdSet drawTargetPropertyRefs;
    IdSet objectRefs;
    IdSet drawTargetObjectRefs;
    IdSet nonDrawTargetObjectRefs;
    std::uint64_t resolved = 0;
    std::uint64_t withKnownAnimation = 0;
    for (const auto* c : owned) {
        propertyRefs.insert(c->keyedPropertyRefHex);
        const auto kp = propertyById.find(c->keyedPropertyRefHex);
        if (kp == propertyById.end()) {
            continue;
        }
        const std::string& objectRef = kp->second->keyedObjectRefHex;
        objectRefs.insert(objectRef);
        // One object may own both kinds of property and then appears in both object sets, so their
        // sizes need not add up to objectRefs.
        if (kp->second->propertyKey == kDrawTargetPropertyKey) {
            drawTargetPropertyRefs.insert(c->keyedPropertyRefHex);
            drawTargetObjectRefs.insert(objectRef);
        } else {
            nonDrawTargetObjectRefs.insert(objectRef);
        }
        ++resolved;
        const auto ko = objectById.find(objectRef);
        // Both links must hold: the object was accepted, and its animation reference is the id of
        // a block.
        if (ko != objectById.end() && blockById.count(ko->second->animationRefHex) != 0) {
            ++withKnownAnimation;
        }
    }
    summary.revTimelineAcceptedKeyedObjectRefs = objectRefs.size();
    summary.revTimelineAcceptedNonDrawTargetKeyedObjectRefs = nonDrawTargetObjectRefs.size();
    summary.revTimelineAcceptedDrawTargetKeyedObjectRefs = drawTargetObjectRefs.size();
    summary.revTimelineUniqueKeyedPropertyRefs = propertyRefs.size();
    summary.revTimelineDrawTargetKeyedPropertyRefs = drawTargetPropertyRefs.size();
    summary.revTimelineOwnedKeyFrames = resolved;
    summary.revTimelineOwnedKeyFramesWithKnownAnimation = withKnownAnimation;

    for (const auto& kp : ownership.acceptedKeyedProperties) {
        const auto ko = objectById.find(kp.keyedObjectRefHex);
        // Accepted properties whose chain breaks at the object or at the block end up here, among
        // them 4-byte ones that were accepted without an owner check.
        if (ko == objectById.end() || blockById.count(ko->second->animationRefHex) == 0) {
            ++summary.revTimelineUnresolvedProperties;
        }
    }
    summary.revTimelineUnresolvedKeyFrames = owned.size() > resolved ? owned.size() - resolved : 0;
}

// Reads only the summary, so it reports zeros as absence: with no accepted records and nothing
// discarded, no message is added.
void appendKeyFrameProbeDiagnostics(const RevKeyFrameProbeSummary& summary, Diagnostics& diagnostics) {
    if (summary.revAcceptedLengthCodedKeyFrames != 0 || summary.revTimelineKeyedObjectBlocks != 0 ||
        summary.revTimelineKeyedPropertyBlocks != 0) {
        diagnostics.info("deep_inspect.rev_keyframe_probe.complete",
                         "rev KeyFrame probe accepted " + std::to_string(summary.revAcceptedLengthCodedKeyFrames) +
                             " KeyFrames, " + std::to_string(summary.revTimelineKeyedPropertyBlocks) +
                             " KeyedProperty records, and " + std::to_string(summary.revTimelineKeyedObjectBlocks) +
                             " KeyedObject records through closed ownership evidence");
    }
    // Independent of the message above, so the warning can appear even when nothing was accepted.
    if (summary.revDiscardedUnownedKeyFrames != 0) {
        diagnostics.warning("deep_inspect.rev_keyframe_probe.discarded_unowned",
                            "rev KeyFrame probe discarded " + std::to_string(summary.revDiscardedUnownedKeyFrames) +
                                " candidate KeyFrames whose KeyedProperty ownership could not be closed");
    }
}

} // namespace quorlin::rive_preview::keyframe_probe

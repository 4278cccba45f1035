/*
 * Finds objects by searching for a "Component" name field and trying the bytes before it as object
 * headers. A header is accepted only if walking its fields lands exactly on that name field and
 * meets the required weight and coordinate keys. Each accepted object then has its parent and its
 * possible references looked up in the object index, and the outcome is tallied in counters,
 * histograms and capped samples. A last step formats the scan for the probe summary. The index is
 * used only for lookups by id; the header search works on the raw bytes.
 */
#include "rive_preview/probes/weight/rev_weight_probe_legacy.hpp"

#include "rive_preview/probes/weight/rev_weight_probe_shell_summary.hpp"

#include <algorithm>
#include <cstring>
#include <set>

namespace quorlin::rive_preview::weight_probe {

namespace {

// How far before the name field a header may start.
constexpr std::uint64_t kHeaderWindow = 48;
// Counted from the header's first byte, not from its first field.
constexpr std::uint64_t kWalkBytes = 220;
constexpr int kMaxFields = 24;
// Caps on the stored samples only. Counters and histograms go on counting after a sample is full.
constexpr std::size_t kEvidenceSampleLimit = 12;
constexpr std::size_t kTextSampleLimit = 48;

// Keys whose payload is tried as a run of varint ids. A match only makes the values candidates,
// since the index lookup later decides whether they name an object.
bool isIdLikeKey(std::uint64_t key) {
    switch (key) {
        case 7: case 9: case 25: case 26: case 30: case 35: case 38: case 40:
            return true;
        default:
            return false;
    }
}

// Result of one header walk. parentId has meaning only when hasParent is set. Each pair in
// references is a field key and a possible id, and one stored value contributes two pairs.
struct LegacyCandidate {
    std::uint8_t type = 0;
    std::uint64_t id = 0;
    bool hasParent = false;
    std::uint64_t parentId = 0;
    std::vector<std::pair<std::uint16_t, std::uint64_t>> references;
};

// Walks the fields behind the header at h; true when the object is accepted.
bool readLegacyCandidate(const Bytes& bytes, std::uint64_t h, std::uint64_t nameField, LegacyCandidate& out) {
    const std::uint64_t n = bytes.size();
    // A header is a type byte from 1 to 180, a second byte of 0 or 7, then a varint id. Requiring
    // three bytes leaves at least one for the id.
    if (h + 3 > n || bytes[h] < 1 || bytes[h] > 180 || (bytes[h + 1] != 0 && bytes[h + 1] != 7)) {
        return false;
    }
    LegacyCandidate candidate;
    candidate.type = bytes[h];
    std::uint64_t r = 0;
    // On success r is just past the id, which is where the first field starts.
    if (!decodeUVarIntAt(bytes, h + 2, candidate.id, r)) {
        return false;
    }
    const std::uint64_t limit = std::min(h + kWalkBytes, n);
    if (r >= limit) {
        return false;
    }
    bool nameMatched = false;
    std::set<std::uint64_t> seenKeys;
    for (int field = 0; field < kMaxFields; ++field) {
        std::uint64_t key = 0;
        std::uint64_t keyEnd = 0;
        // A field that can't be read ends the walk without rejecting the object; the decision
        // rests on the fields read so far.
        if (!decodeUVarIntAt(bytes, r, key, keyEnd) || key > 65535 || keyEnd >= limit) {
            break;
        }
        const std::uint64_t length = bytes[keyEnd];
        const std::uint64_t payload = keyEnd + 1;
        const std::uint64_t end = payload + length;
        if (end > limit || end > n) {
            break;
        }
        // Comparing positions ties this header to the name that started the search. A key 4 field
        // anywhere else does not count as a match, so a misaligned walk that skips over the name
        // is rejected.
        if (key == 4 && r == nameField) {
            nameMatched = true;
        } else if (key == 5 && !candidate.hasParent) {
            std::uint64_t parentId = 0;
            // The first parent field that decodes wins. If decoding fails, hasParent stays false
            // and a later key 5 field gets its chance.
            if (decodeFlaggedUVarBytesExactly(bytes, payload, length, parentId)) {
                candidate.hasParent = true;
                candidate.parentId = parentId;
            }
        } else if (isIdLikeKey(key) && length >= 1 && length <= 10) {
            std::vector<std::uint64_t> values;
            std::uint64_t p = payload;
            // The varints must fill the payload exactly. One that fails or crosses the end
            // discards all values of this field, as the payload is then probably not a list of
            // ids.
            bool ok = true;
            while (p < end) {
                std::uint64_t value = 0;
                std::uint64_t next = 0;
                if (!decodeUVarIntAt(bytes, p, value, next) || next > end) {
                    ok = false;
                    break;
                }
                values.push_back(value);
                p = next;
            }
            if (ok) {
                for (const std::uint64_t value : values) {
                    // The id may be stored plainly or shifted left by one bit, so both readings
                    // are kept and the lookup sorts them out. A value of 84 gives candidates 84
                    // and 42. Values up to 4 are dropped as too small to tell from flags or
                    // counts.
                    if (value > 4) {
                        candidate.references.emplace_back(static_cast<std::uint16_t>(key), value);
                        candidate.references.emplace_back(static_cast<std::uint16_t>(key), value >> 1);
                    }
                }
            }
        }
        // The key is noted even if its payload could not be decoded, because acceptance asks only
        // which keys are present.
        seenKeys.insert(key);
        r = end;
        if (end == limit) {
            break;
        }
    }
    const auto has = [&seenKeys](std::uint64_t key) { return seenKeys.count(key) != 0; };
    // Needs the name, both keys 102 and 103, and one complete pair: 110 with 111, or 112 with 113.
    // One key from each pair is not enough.
    const bool accepted = nameMatched && has(102) && has(103) &&
                          ((has(110) && has(111)) || (has(112) && has(113)));
    if (accepted) {
        // out is written only on success, so a rejected header leaves the caller's value
        // untouched.
        out = std::move(candidate);
    }
    return accepted;
}

std::string nameOrQuestion(const std::string& name) {
    return name.empty() ? std::string("?") : name;
}

// Adds one accepted object to the scan. Call it once per header, as nothing in here detects a
// repeat.
void processLegacyObject(RevObjectIndex& index, std::uint64_t h, const LegacyCandidate& object,
                         LegacyComponentGeometryObjectScan& scan) {
    ++scan.acceptedObjects;
    ++scan.objectTypes[{object.type, "Component"}];

    // The label stays "parent?" both when there is no parent field and when the parent id can't be
    // found; parentIds and resolvedParents tell the two apart.
    std::string parentLabel = "parent?";
    if (object.hasParent) {
        ++scan.parentIds;
        RevParentObjectEvidence parent;
        if (index.findParentObject(object.parentId, parent)) {
            ++scan.resolvedParents;
            parentLabel = 'p' + std::to_string(parent.type) + '/' + nameOrQuestion(parent.name);
            ++scan.parentTypes[{parent.type, parent.name}];
            if (scan.parentSample.size() < kEvidenceSampleLimit) {
                scan.parentSample.push_back(parent);
            }
        }
    }

    std::set<std::uint64_t> seen;
    std::set<std::uint16_t> keys;
    std::uint64_t tried = 0;
    std::uint64_t resolved = 0;
    std::uint64_t components = 0;
    std::uint64_t paths = 0;
    for (const auto& [key, id] : object.references) {
        // Self references are skipped, and an id counts once per object, credited to the first key
        // that offers it. If key 25 holds 84, it claims 84 and 42, so a later key 26 that also
        // holds 84 adds nothing and is missing from the signature.
        if (id == 0 || id == object.id || !seen.insert(id).second) {
            continue;
        }
        // Counted before the lookup, so fieldRefs includes ids that don't resolve, among them
        // wrong readings of a shifted value.
        ++scan.fieldRefKeys[key];
        keys.insert(key);
        ++scan.fieldRefs;
        ++tried;
        RevParentObjectEvidence target;
        if (!index.findParentObject(id, target)) {
            continue;
        }
        ++scan.resolvedFieldRefs;
        ++resolved;
        if (target.name == "Component") {
            ++scan.componentFieldRefs;
            ++components;
        }
        if (target.name == "Path") {
            ++scan.pathFieldRefs;
            ++paths;
        }
        ++scan.fieldRefTypes[{target.type, target.name}];
        if (scan.fieldRefSample.size() < kEvidenceSampleLimit) {
            scan.fieldRefSample.push_back(target);
        }
    }
    // Depends on ids tried, not found: an object whose ids all fail to resolve is still a
    // referenced object.
    if (tried != 0) {
        ++scan.referencedObjects;
    } else {
        ++scan.noRefObjects;
    }
    // These count objects, while pathFieldRefs and componentFieldRefs above count references. An
    // object with both kinds adds to all three.
    scan.pathRefObjects += paths != 0 ? 1 : 0;
    scan.componentRefObjects += components != 0 ? 1 : 0;
    scan.mixedRefObjects += (paths != 0 && components != 0) ? 1 : 0;

    std::string keySignature;
    // The set iterates in ascending order, so the same keys give the same text whatever their
    // order in the object, for example "25+30".
    for (const std::uint16_t key : keys) {
        keySignature += (keySignature.empty() ? "" : "+") + std::to_string(key);
    }
    if (keySignature.empty()) {
        keySignature = "nokey";
    }
    std::string shape;
    if (paths != 0) {
        shape += 'P';
    }
    if (components != 0) {
        shape += 'C';
    }
    // O marks resolved targets that are neither Path nor Component; U means that ids were tried
    // and none resolved. One Path, one Component and one other target give "PCO". A failed id next
    // to a resolved one leaves no mark.
    if (resolved > paths + components) {
        shape += 'O';
    } else if (tried != 0 && resolved == 0) {
        shape += 'U';
    }
    if (shape.empty()) {
        shape = "-";
    }
    const std::string signature = 't' + std::to_string(object.type) + '/' + parentLabel + "/keys=" +
                                  keySignature + "/refs=" + shape;
    // Offset and id go only into the sample text. In the signature they would make nearly every
    // histogram entry unique.
    const std::string sampleText = '@' + std::to_string(h) + "/id" + std::to_string(object.id) + '/' + signature;
    ++scan.objectSignatures[signature];
    if (scan.objectSample.size() < kTextSampleLimit) {
        scan.objectSample.push_back(sampleText);
    }
    if (tried != 0) {
        ++scan.referencedObjectSignatures[signature];
        if (scan.referencedObjectSample.size() < kTextSampleLimit) {
            scan.referencedObjectSample.push_back(sampleText);
        }
    } else {
        ++scan.noRefObjectSignatures[signature];
        if (scan.noRefObjectSample.size() < kTextSampleLimit) {
            scan.noRefObjectSample.push_back(sampleText);
        }
    }
}

} // namespace

LegacyComponentGeometryObjectScan scanLegacyComponentGeometryObjects(const Bytes& bytes, RevObjectIndex& index) {
    static const char* const componentName = "Component";
    LegacyComponentGeometryObjectScan scan;
    const std::uint64_t n = bytes.size();
    std::set<std::uint64_t> acceptedHeaders;
    // Starting at 2 keeps the reads at p - 2 and p - 1 in range. Those bytes must be key 4 and
    // length 9, the length of "Component".
    for (std::uint64_t p = 2; p + 9 <= n; ++p) {
        if (bytes[p] != 'C' || bytes[p - 2] != 4 || bytes[p - 1] != 9 ||
            std::memcmp(bytes.data() + p, componentName, 9) != 0) {
            continue;
        }
        const std::uint64_t nameField = p - 2;
        const std::uint64_t first = nameField < kHeaderWindow ? 0 : nameField - kHeaderWindow;
        // Tries the earliest position first and stops at the first new accepted header, so one
        // name yields at most one object.
        for (std::uint64_t h = first; h < nameField; ++h) {
            LegacyCandidate candidate;
            // The order matters: only an accepted header enters the set. One walk can pass two
            // name fields, and the set then keeps that header from being counted again for the
            // second name while the search goes on to later positions.
            if (!readLegacyCandidate(bytes, h, nameField, candidate) || !acceptedHeaders.insert(h).second) {
                continue;
            }
            processLegacyObject(index, h, candidate, scan);
            break;
        }
    }
    return scan;
}

// Overwrites the matching summary fields instead of adding to them, so a later scan copied into
// the same summary replaces the earlier one.
void copyLegacyGeometryScan(const LegacyComponentGeometryObjectScan& scan, RevWeightProbeSummary& summary) {
    summary.revRawWeightLegacyGeometryStrictObjects = scan.acceptedObjects;
    summary.revRawWeightLegacyGeometryStrictObjectTypes = componentShellTypeHistogramString(scan.objectTypes);
    summary.revRawWeightLegacyGeometryStrictReferencedObjects = scan.referencedObjects;
    summary.revRawWeightLegacyGeometryStrictNoRefObjects = scan.noRefObjects;
    summary.revRawWeightLegacyGeometryStrictPathRefObjects = scan.pathRefObjects;
    summary.revRawWeightLegacyGeometryStrictComponentRefObjects = scan.componentRefObjects;
    summary.revRawWeightLegacyGeometryStrictMixedRefObjects = scan.mixedRefObjects;
    summary.revRawWeightLegacyGeometryStrictParentIds = scan.parentIds;
    summary.revRawWeightLegacyGeometryStrictResolvedParents = scan.resolvedParents;
    summary.revRawWeightLegacyGeometryStrictParentTypes = componentShellTypeHistogramString(scan.parentTypes);
    summary.revRawWeightLegacyGeometryStrictParentSample =
        componentShellObjectRefSampleString(scan.parentSample, kEvidenceSampleLimit);
    summary.revRawWeightLegacyGeometryStrictFieldRefs = scan.fieldRefs;
    summary.revRawWeightLegacyGeometryStrictResolvedFieldRefs = scan.resolvedFieldRefs;
    summary.revRawWeightLegacyGeometryStrictPathFieldRefs = scan.pathFieldRefs;
    summary.revRawWeightLegacyGeometryStrictComponentFieldRefs = scan.componentFieldRefs;
    std::string keys;
    for (const auto& [key, count] : scan.fieldRefKeys) {
        // Produces key:count pairs in ascending key order, such as "25:3,30:1"; with no references
        // the text is empty.
        keys += (keys.empty() ? "" : ",") + std::to_string(key) + ':' + std::to_string(count);
    }
    summary.revRawWeightLegacyGeometryStrictFieldRefKeys = keys;
    summary.revRawWeightLegacyGeometryStrictFieldRefTypes = componentShellTypeHistogramString(scan.fieldRefTypes);
    summary.revRawWeightLegacyGeometryStrictFieldRefSample =
        componentShellObjectRefSampleString(scan.fieldRefSample, kEvidenceSampleLimit);
    summary.revRawWeightLegacyGeometryStrictObjectSignatures = stringHistogramString(scan.objectSignatures, 16);
    summary.revRawWeightLegacyGeometryStrictReferencedObjectSignatures =
        stringHistogramString(scan.referencedObjectSignatures, 16);
    summary.revRawWeightLegacyGeometryStrictNoRefObjectSignatures =
        stringHistogramString(scan.noRefObjectSignatures, 16);
    summary.revRawWeightLegacyGeometryStrictObjectSample = stringSampleString(scan.objectSample, 24);
    summary.revRawWeightLegacyGeometryStrictReferencedObjectSample =
        stringSampleString(scan.referencedObjectSample, 24);
    summary.revRawWeightLegacyGeometryStrictNoRefObjectSample = stringSampleString(scan.noRefObjectSample, 24);
}

} // namespace quorlin::rive_preview::weight_probe

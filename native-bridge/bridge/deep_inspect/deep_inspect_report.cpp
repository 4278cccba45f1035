/*
 * Turns a finished run into a single JSON object by sending its sections, in a fixed order,
 * through one shared JsonStream. The top-level function opens the root object, and each section
 * helper opens and closes its own nested object or array, so a helper has to leave the stream at
 * the depth where it found it. Values that only a revision run can supply go out as 0 or empty
 * text in other runs, which keeps the set of keys the same. Histograms are flattened to short
 * strings first. A separate builder makes the reduced report from a message alone.
 */
#include "deep_inspect/deep_inspect_report.hpp"

#include "deep_inspect/deep_inspect_evidence.hpp"
#include "deep_inspect/deep_inspect_formatters.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace kelvara::bridge::deep_inspect {

namespace {

using u64 = std::uint64_t;

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

// Members of one object; the revision probes' values are 0 or the empty text
// outside a revision run.
class ObjectWriter {
public:
    // Holds a reference to the caller's stream, so it must not outlive it. Opening and closing the
    // object stays with the caller.
    ObjectWriter(JsonStream& json, bool rev) : m_json(json), m_rev(rev) {}

    void number(const char* key, u64 value) { m_json.member(key, value); }
    void signedNumber(const char* key, long long value) { m_json.member(key, value); }
    void text(const char* key, const std::string& value) { m_json.member(key, value); }
    void revNumber(const char* key, u64 value) { number(key, m_rev ? value : 0); }
    // The flag goes out as the number 1 or 0, not as a JSON boolean.
    void revFlag(const char* key, bool value) { number(key, m_rev && value ? 1 : 0); }
    // Takes a callable instead of a finished string, so outside a revision run the formatting work
    // is not done at all.
    template <typename Format> void revText(const char* key, Format&& format) {
        text(key, m_rev ? std::string(format()) : std::string());
    }

private:
    JsonStream& m_json;
    bool m_rev;
};

// Flag 1 with 3 lists and 12 items, followed by flag 2 with 1 list and 4 items, gives
// "flag1:3/12,flag2:1/4". No entries give an empty text.
std::string ownerFlagsText(const std::vector<rp::RevOwnerFlagHistogramEntry>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty())
            text += ',';
        text += "flag" + std::to_string(e.ownerFlag) + ":" + std::to_string(e.listCount) + "/" +
                std::to_string(e.itemCount);
    }
    return text;
}

// Joined like ownerFlagsText, with the tag in front of each flag. The mask keeps the low 32 bits
// of the tag, so any higher bits do not show.
std::string ownerTagFlagsText(const std::vector<rp::RevCandidateOwnerTagFlagHistogramEntry>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty())
            text += ',';
        text += "0x" + lowerHex(e.tag & 0xFFFFFFFFu, 2) + "/flag" + std::to_string(e.ownerFlag) + ":" +
                std::to_string(e.listCount) + "/" + std::to_string(e.itemCount);
    }
    return text;
}

// Type 5 named "Path" with count 2 gives "type5/Path:2"; without a name the slash goes too,
// leaving "type5:2".
std::string shapeOwnerTagsText(const std::vector<rp::RevShapeOwnerChainHistogramEntry>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty())
            text += ',';
        text += "type" + std::to_string(static_cast<unsigned>(e.type));
        if (!e.name.empty())
            text += "/" + e.name;
        text += ":" + std::to_string(e.count);
    }
    return text;
}

// Groups are split by semicolons and bones by commas: parent 7 with bone 1 named "hip" and unnamed
// bone 2 gives "7=1:hip,2". A group without bones still prints its parent and the equals sign.
std::string tendonOrderGroupsText(const std::vector<rp::RevTendonOrderGroupEvidence>& groups) {
    // Limits the bones printed for one group; the number of groups is not limited.
    constexpr std::size_t kShownBones = 8;
    std::string text;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        if (g > 0)
            text += ';';
        text += std::to_string(group.parentId) + "=";
        const std::size_t shown = group.boneIds.size() < kShownBones ? group.boneIds.size() : kShownBones;
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0)
                text += ',';
            text += std::to_string(group.boneIds[i]);
            // The name list may be shorter than the id list, so the index is checked before the
            // name is read.
            if (i < group.boneNames.size() && !group.boneNames[i].empty())
                text += ":" + group.boneNames[i];
        }
        // Exactly 8 bones print in full without the ellipsis; with 9, the first 8 are followed by
        // ",...".
        if (group.boneIds.size() > kShownBones)
            text += ",...";
    }
    return text;
}

// The cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
// be negative and widen to a value with its high bits set.
std::string markerHex(const std::string& marker) {
    std::string text;
    for (const char c : marker)
        text += lowerHex(static_cast<unsigned char>(c), 2);
    return text;
}

// This overload set picks the text form from a field's static type. The writeWeightMember template
// calls it, so a summary field of a new vector type needs its own overload here, or the template
// will not compile.
std::string weightMemberText(const std::string& text) { return text; }
std::string weightMemberText(const std::vector<rp::RevOwnerFlagHistogramEntry>& e) { return ownerFlagsText(e); }
std::string weightMemberText(const std::vector<rp::RevCandidateOwnerTagFlagHistogramEntry>& e) {
    return ownerTagFlagsText(e);
}
std::string weightMemberText(const std::vector<rp::RevMeshChildListTagHistogramEntry>& e) {
    return meshChildListTagHistogramString(e);
}
std::string weightMemberText(const std::vector<rp::RevShapeOwnerChainHistogramEntry>& e) {
    return shapeOwnerTagsText(e);
}
std::string weightMemberText(const std::vector<rp::RevWeightBoneSlotHistogramEntry>& e) {
    return weightBoneSlotHistogramString(e);
}
std::string weightMemberText(const std::vector<rp::RevWeightIdHistogramEntry>& e) { return weightIdHistogramString(e); }
std::string weightMemberText(const std::vector<std::uint64_t>& values) { return joinUint64Values(values, 16); }
std::string weightMemberText(const std::vector<std::string>& values) { return joinStringValues(values, 16); }
std::string weightMemberText(const std::vector<rp::RevTendonOrderGroupEvidence>& e) { return tendonOrderGroupsText(e); }

// One "mesh" member printed from a weight summary field; how it is printed
// follows from the field's type.
void writeWeightMember(ObjectWriter& o, const char* key, u64 value) { o.revNumber(key, value); }
// For arguments that are exactly bool or u64, the plain functions win over the template below. A
// field of another integer type would select the template instead and find no matching
// weightMemberText.
void writeWeightMember(ObjectWriter& o, const char* key, bool value) { o.revFlag(key, value); }
template <typename Field> void writeWeightMember(ObjectWriter& o, const char* key, const Field& field) {
    o.revText(key, [&field] { return weightMemberText(field); });
}

// The header values are written for revision and other runs alike; nothing here is held back.
void writeFormat(JsonStream& json, const DeepInspectRun& run) {
    const auto& h = run.header;
    json.key("format").beginObject().member("profile", run.profile);
    ObjectWriter o(json, run.isRev());
    o.number("major", h.majorVersion);
    o.number("minor", h.minorVersion);
    o.number("fileId", h.fileId);
    o.number("bodyOffset", h.bodyOffset);
    // The readable marker is a fixed text chosen by the flag, while the marker's actual bytes
    // appear only as hex in the next member.
    o.text("marker", h.isRevLikeArt ? "ART" : "");
    o.text("markerHex", markerHex(h.marker));
    json.endObject();
}

void writeRevSignals(JsonStream& json, const DeepInspectRun& run) {
    const bool rev = run.isRev();
    json.key("revSignals").beginObject();
    // Keys and member pointers come in pairs from the probe's table, so a signal added there shows
    // up here without a change to this loop.
    for (const auto& field : rp::revSignalProbeReportFields())
        json.member(field.key, rev ? run.signals.*field.member : 0);
    ObjectWriter o(json, rev);
    o.revNumber("revSkeletonNameAnchors", run.skeletonNameAnchors);
    // Equals the top-level recordCount in a revision run and is 0 otherwise.
    o.revNumber("revArtProbeRecordCount", run.records.size());
    json.endObject();
}

// Takes just the tallies, since none of these members depends on the kind of run.
void writeResources(JsonStream& json, const ResourceTallies& r) {
    json.key("resources").beginObject().member("resourceBlocks", r.resourceBlocks);
    json.member("imageAssets", r.imageAssets).member("pngImages", r.pngImages).member("webpImages", r.webpImages);
    json.member("svgAssets", r.svgAssets).member("embeddedBytes", r.embeddedBytes).endObject();
}

void writeMesh(JsonStream& json, const DeepInspectRun& run) {
    const bool rev = run.isRev();
    const auto& w = run.weight;
    const Counters& c = run.counters;
    ObjectWriter o(json, rev);
    json.key("mesh").beginObject();
    o.number("mesh", c.mesh);
    o.number("vertices", c.vertices);
    o.number("skin", c.skin);
    o.number("tendon", c.tendon);
    o.number("weight", c.weight);
    // A revision run takes the weight split from the probe summary. Other runs have no such split,
    // so explicitWeight and skinnedWeight both show the same tally and defaultOnlyWeight is 0.
    o.number("explicitWeight", rev ? w.explicitWeight : run.tallies.weights);
    o.number("defaultOnlyWeight", rev ? w.defaultOnlyWeight : 0);
    // The larger count wins, so in a revision run this never falls below the "weight" member: 120
    // child list vertices against 90 weights give 120, and 0 against 90 give 90.
    o.number("skinnedWeight", rev ? std::max(w.revSkinnedMeshChildListVertices, c.weight) : run.tallies.weights);

    // The generic lambda is instantiated for each field type, which lets overload resolution
    // choose between number, flag and text. The visitor decides which keys appear and in what
    // order.
    rp::visitRevWeightProbeReportFields<rp::RevWeightReportPlace::mesh>(
        w, [&o](const char* key, const auto& field) { writeWeightMember(o, key, field); });
    o.revNumber("revRuntimeLikeSkinRecords", run.tallies.skins);
    o.revNumber("revRuntimeLikeTendonRecords", run.tallies.tendons);
    json.endObject();
}

// The probe counter under a report key, from the probe's own key tables.
u64 keyFrameField(const rp::RevKeyFrameProbeSummary& summary, const char* key) {
    // Built once, on the first call, and shared afterwards. It stores member pointers, not values,
    // so one map serves any summary. With emplace, the first table's entry stays if a key occurs
    // in both.
    static const std::map<std::string, u64 rp::RevKeyFrameProbeSummary::*> byKey = [] {
        std::map<std::string, u64 rp::RevKeyFrameProbeSummary::*> fields;
        for (const auto& f : rp::revKeyFrameProbeReportFields())
            fields.emplace(f.key, f.member);
        for (const auto& f : rp::revKeyFrameProbeFurtherReportKeys())
            fields.emplace(f.key, f.member);
        return fields;
    }();
    const auto it = byKey.find(key);
    // A listed key without a field throws instead of printing a misleading 0. Through the guarded
    // entry points, the reduced report then replaces the whole one. The lookup happens before
    // revNumber drops the value, so this also applies outside revision runs.
    if (it == byKey.end())
        throw std::logic_error(std::string("no keyframe probe field for report key ") + key);
    return summary.*(it->second);
}

// The list order is the order of the members in the report. A new key needs an entry in one of the
// probe's tables or its own branch in writeKeyframes, as the three Promoted deltas have.
const std::vector<const char*>& keyframeReportKeys() {
    static const std::vector<const char*> keys = {
        "revTimelineAnimationBlocks", "revTimelineUniqueAnimationRefs", "revTimelineUnreferencedNamedAnimationBlocks",
        "revTimelineKeyedObjectBlocks", "revTimelineKeyedPropertyBlocks",
        "revTimelinePromotedKeyedObjectDelta", "revTimelinePromotedKeyedPropertyDelta",
        "revTimelinePromotedKeyFrameDelta",
        "revTimelineOwnedProperties", "revTimelineOwnedKeyFrames", "revTimelineExplicitOwnedProperties",
        "revTimelineExplicitOwnedKeyFrames", "revTimelineUniqueKeyedObjectRefs", "revTimelineAcceptedKeyedObjectRefs",
        "revTimelineAcceptedNonDrawTargetKeyedObjectRefs", "revTimelineAcceptedDrawTargetKeyedObjectRefs",
        "revTimelineUniqueKeyedPropertyRefs", "revTimelineDrawTargetKeyedPropertyRefs",
        "revAcceptedLengthCodedKeyFrames", "revTimelineResolvedProperties", "revTimelineResolvedKeyFrames",
        "revTimelineUnresolvedProperties", "revTimelineUnresolvedKeyFrames", "revClosedShortKeyedObjects",
        "revClosedShortKeyedProperties", "revClosedNonstandardKeyedObjects", "revClosedNonstandardKeyedProperties",
        "revLengthCodedFieldCandidates", "revLengthCodedCandidatesInsideRawBlocks", "revRawLengthCodedKeyedObjects",
        "revRawLengthCodedKeyedProperties", "revRawUniqueAnimationRefsFromKeyedObjects",
        "revRawKeyedObjectsWithKnownAnimation", "revRawKeyedObjectsWithUnknownAnimation",
        "revRawKnownAnimationKeyedObjectsHeaderLt4", "revRawKnownAnimationKeyedObjectsHeader4",
        "revRawKnownAnimationKeyedObjectsHeader5To8", "revRawKnownAnimationKeyedObjectsHeader9To12",
        "revRawKnownAnimationKeyedObjectsHeaderGt12", "revRawKeyedPropertiesWithKnownKeyedObject",
        "revRawKeyedPropertiesWithUnknownKeyedObject", "revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects",
        "revRawKeyedPropertyRefsHeaderLt4", "revRawKeyedPropertyRefsHeader4", "revRawKeyedPropertyRefsHeader5To8",
        "revRawKeyedPropertyRefsHeader9To12", "revRawKeyedPropertyRefsHeaderGt12",
        "revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4", "revRawUniqueKeyedObjectRefsFromPropertiesHeader4",
        "revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8", "revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12",
        "revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12", "revAcceptedExplicitValueKeyFrames",
        "revPairedShortExplicitValueKeyFrames", "revClosedShortExplicitValueKeyFrames",
        "revClosedNonstandardExplicitValueKeyFrames", "revDefaultValueKeyFrames",
        "revClosedShortDefaultValueKeyFrames", "revStandardDefaultBoolKeyFrames",
        "revClosedNonstandardDefaultValueKeyFrames", "revClosedNonstandardDefaultBoolKeyFrames",
        "revClosedNonstandardDefaultIdKeyFrames", "revClosedNonstandardSingleFieldDefaultBoolKeyFrames",
        "revDiscardedUnownedKeyFrames", "revSingleNameManyRawAnimationDroppedKeyFrames",
    };
    return keys;
}

// Converts before subtracting, so a probe count above the final count gives a negative result: 3
// and 5 give -2, where unsigned subtraction would wrap to a huge number. Both counts must fit in
// long long.
long long signedDelta(u64 count, u64 probe) {
    return static_cast<long long>(count) - static_cast<long long>(probe);
}

void writeKeyframes(JsonStream& json, const DeepInspectRun& run) {
    const bool rev = run.isRev();
    const Counters& c = run.counters;
    const auto& k = run.keyframes;
    ObjectWriter o(json, rev);
    json.key("keyframes").beginObject();
    o.number("animations", c.animations);
    o.number("keyedObjects", c.keyedObjects);
    o.number("keyedProperties", c.keyedProperties);
    o.number("keyFrames", c.keyFrames);
    for (const char* key : keyframeReportKeys()) {
        // Compared by content, because equal string literals need not share an address. The deltas
        // are computed, not looked up: 12 counted objects against 10 timeline blocks give 2. The
        // keyframe delta subtracts the accepted length-coded keyframes instead of a block count.
        if (std::strcmp(key, "revTimelinePromotedKeyedObjectDelta") == 0)
            o.signedNumber(key, rev ? signedDelta(c.keyedObjects, k.revTimelineKeyedObjectBlocks) : 0);
        else if (std::strcmp(key, "revTimelinePromotedKeyedPropertyDelta") == 0)
            o.signedNumber(key, rev ? signedDelta(c.keyedProperties, k.revTimelineKeyedPropertyBlocks) : 0);
        else if (std::strcmp(key, "revTimelinePromotedKeyFrameDelta") == 0)
            o.signedNumber(key, rev ? signedDelta(c.keyFrames, k.revAcceptedLengthCodedKeyFrames) : 0);
        else
            o.revNumber(key, keyFrameField(k, key));
    }
    json.endObject();
}

// Keeps the order of the entries; without any, the key still appears with an empty array.
void writeDiagnostics(JsonStream& json, const rp::Diagnostics& diagnostics) {
    json.key("diagnostics").beginArray();
    for (const auto& entry : diagnostics.entries()) {
        json.beginObject().member("severity", rp::toString(entry.severity)).member("code", entry.code);
        json.member("message", entry.message).endObject();
    }
    json.endArray();
}

} // namespace

// The report holds counts and texts only; the rule for numbers that are not
// finite never applies.
std::string writeDeepInspectReport(const DeepInspectRun& run) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("schemaVersion", kDeepInspectSchema).member("fileKind", run.fileKind);
    writeFormat(json, run);
    // The first number is the size of the record list and the second comes from the counters, so
    // the two can differ.
    json.member("recordCount", run.records.size()).member("coveredRecordCount", run.counters.total());
    writeRevSignals(json, run);
    writeResources(json, run.resources);
    writeMesh(json, run);
    // Called while the root object is open, so it has to add complete members at that level.
    writeEvidenceArrays(json, run);
    writeKeyframes(json, run);
    writeDiagnostics(json, run.diagnostics);
    json.endObject();
    return json.take();
}

// Needs no run, because the exception may have come before one existed. The base counts keep the
// names and nesting of the full report, set to 0, so a reader looking up mesh.vertices or
// keyframes.animations still finds a number. The other sections, such as format and resources, are
// left out.
std::string deepInspectExceptionReport(const std::string& message) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("schemaVersion", kDeepInspectSchema).member("fileKind", "Unknown");
    json.member("recordCount", 0).member("coveredRecordCount", 0).key("mesh").beginObject();
    for (const char* key : {"mesh", "vertices", "skin", "tendon", "weight"})
        json.member(key, 0);
    json.endObject().key("keyframes").beginObject();
    for (const char* key : {"animations", "keyedObjects", "keyedProperties", "keyFrames"})
        json.member(key, 0);
    json.endObject().key("diagnostics").beginArray().beginObject().member("severity", "error");
    // The closing calls end, in order, the diagnostic entry, the array and the root object.
    json.member("code", "deep_inspect.exception").member("message", message).endObject().endArray().endObject();
    return json.take();
}

} // namespace kelvara::bridge::deep_inspect

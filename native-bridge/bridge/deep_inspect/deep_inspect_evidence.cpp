/*
 * Writes the evidence part of the report as four JSON arrays whose keys come in the same order in
 * both kinds of run. A revision run fills the first two from the weight probe's results; any other
 * run fills the last two from the parsed runtime records, and the arrays that do not apply stay
 * empty. Before the record arrays are written, the records are indexed by artboard and component
 * id, so that a parent or a bone can be found by its id. The writers share one JsonStream and
 * append whole objects to the array that writeEvidenceArrays has open.
 */
#include "deep_inspect/deep_inspect_evidence.hpp"

#include "deep_inspect/deep_inspect_formatters.hpp"

#include <cstdint>
#include <map>
#include <utility>

namespace kelvara::bridge::deep_inspect {

namespace {

using u64 = std::uint64_t;
using quorlin::rive_preview::JsonStream;
using ComponentKey = std::pair<std::int32_t, u64>;

// The first two are compared with a record's typeKey; the other five are property keys, so an
// equal number in both groups would not clash.
constexpr u64 kTendon = 44;
constexpr u64 kWeight = 45;
constexpr u64 kNameProperty = 4;
constexpr u64 kParentIdProperty = 5;
constexpr u64 kTendonBoneIdProperty = 95;
constexpr u64 kWeightValuesProperty = 102;
constexpr u64 kWeightIndicesProperty = 103;

// A member that is -1 where the value is unknown.
template <typename T> void knownOrMinusOne(JsonStream& json, const char* key, bool known, T value) {
    // Two separate calls keep -1 signed. A single conditional expression would convert it to the
    // type of an unsigned 64-bit value and write 18446744073709551615.
    if (known)
        json.member(key, value);
    else
        json.member(key, -1);
}

// The 0 from value_or just fills the argument when the optional is empty; -1 is written in its
// place. A stored 0 is written as 0.
void optionalNumber(JsonStream& json, const char* key, const std::optional<u64>& value) {
    knownOrMinusOne(json, key, value.has_value(), value.value_or(0));
}

// A missing property and one of another kind both read as 0. As a parent id, 0 finds no record,
// because indexRecords leaves out component id 0.
u64 uintProperty(const rp::RuntimeRecord& record, u64 key) {
    const rp::RuntimePropertyValue* value = record.property(key);
    return value != nullptr && value->kind == rp::RuntimePropertyValueKind::uint ? value->uintValue : 0;
}

std::string recordName(const rp::RuntimeRecord& record) {
    const rp::RuntimePropertyValue* value = record.property(kNameProperty);
    if (value == nullptr)
        return {};
    if (value->kind == rp::RuntimePropertyValueKind::string)
        return value->stringValue;
    // A name of any other kind is built byte for byte from bytesValue.
    return std::string(value->bytesValue.begin(), value->bytesValue.end());
}

std::string rawHex(const rp::RuntimeRecord& record, u64 key) {
    const auto raw = record.rawProperties.find(key);
    // Raw bytes kept with the record win even when a parsed value exists. The parsed value's bytes
    // serve when no raw entry is kept, and with neither the text is empty.
    if (raw != record.rawProperties.end())
        return bytesHex(raw->second);
    const rp::RuntimePropertyValue* value = record.property(key);
    return value != nullptr ? bytesHex(value->bytesValue) : std::string();
}

// The order of the tests decides the label when several fit: an explicit item with both a shape
// owner and a mesh list index is labelled by its shape owner. The optionals are tested for
// presence, so an id or index of 0 counts as found.
const char* weightItemEvidence(const rp::RevWeightItemEvidence& item) {
    if (!item.explicitWeight)
        return "mesh-child-list+default-weight";
    if (item.shapeOwnerId)
        return "explicit-weight-object+shape-owner-chain";
    if (item.meshListIndex)
        return "mesh-child-list+packed-weight-order";
    return "explicit-weight-object+packed-weight-order";
}

// Flags are written as 1 or 0, as every count beside them.
int flag(bool value) { return value ? 1 : 0; }

// The known flags are tested separately: a list with a known owner but an unknown owner type gets
// its real ownerId, while ownerType is -1 and ownerName is empty.
void writeCandidateWeightList(JsonStream& json, const rp::RevCandidateMeshChildListEvidence& list) {
    json.beginObject().member("listIndex", list.listIndex);
    knownOrMinusOne(json, "meshObjectId", list.meshKnown, list.meshObjectId);
    knownOrMinusOne(json, "meshEncodingDiscriminator", list.meshKnown,
                    static_cast<unsigned>(list.meshEncodingDiscriminator));
    // One digit is enough here, so tag 5 gives 0x5, while the tag histogram pads the same tag to
    // 0x05.
    json.member("tag", list.tag).member("tagHex", "0x" + lowerHex(list.tag, 1));
    json.member("entryCount", list.entryCount);
    knownOrMinusOne(json, "ownerId", list.ownerKnown, list.ownerId);
    knownOrMinusOne(json, "ownerFlag", list.ownerKnown, list.ownerFlag);
    json.member("nestedOwner", flag(list.nestedOwner));
    knownOrMinusOne(json, "ownerType", list.ownerTypeKnown, static_cast<unsigned>(list.ownerType));
    json.member("ownerName", list.ownerTypeKnown ? list.ownerName : std::string());
    knownOrMinusOne(json, "ownerParentId", list.ownerParentKnown, list.ownerParentId);
    // Passing the list's own size as the limit keeps all the ids, so no cut-off marker is added.
    json.member("entryOwnerIds", joinUint64Values(list.entryOwnerIds, list.entryOwnerIds.size()));
    json.member("entrySentinelCount", list.entrySentinelCount);
    json.member("entryOwnerProbeCount", list.entryOwnerProbeCount);
    json.member("entryOwnerResolvedCount", list.entryOwnerResolvedCount);
    json.member("entryOwnerLinkedCount", list.entryOwnerLinkedCount);
    json.member("entryMeshBoundedCount", list.entryMeshBoundedCount);
    json.member("entryMeshLinkedCount", list.entryMeshLinkedCount);
    json.member("entryMeshChainProbeCount", list.entryMeshChainProbeCount);
    json.member("entryMeshChainResolvedCount", list.entryMeshChainResolvedCount);
    json.member("entryMeshChainLinkedCount", list.entryMeshChainLinkedCount);
    json.member("entryMeshChainLimitHit", flag(list.entryMeshChainLimitHit));
    json.member("entryAnyMeshChainProbeCount", list.entryAnyMeshChainProbeCount);
    json.member("entryAnyMeshChainResolvedCount", list.entryAnyMeshChainResolvedCount);
    json.member("entryAnyMeshChainLinkedCount", list.entryAnyMeshChainLinkedCount);
    json.member("entryAnyMeshChainLimitHit", flag(list.entryAnyMeshChainLimitHit));
    json.member("entryOwnerObjects", joinStringValues(list.entryOwnerObjects, list.entryOwnerObjects.size()));
    json.endObject();
}

// A missing single value becomes -1, while an empty list becomes an empty text, so a reader has to
// test for the two differently.
void writeWeightItem(JsonStream& json, const rp::RevWeightItemEvidence& item) {
    json.beginObject().member("weightIndex", item.weightIndex);
    optionalNumber(json, "meshListIndex", item.meshListIndex);
    optionalNumber(json, "vertexIndex", item.vertexIndex);
    optionalNumber(json, "vertexOwnerId", item.vertexOwnerId);
    optionalNumber(json, "meshOwnerId", item.meshOwnerId);
    optionalNumber(json, "skinOwnerId", item.skinOwnerId);
    optionalNumber(json, "shapeOwnerId", item.shapeOwnerId);
    optionalNumber(json, "boneSlotIndex", item.boneSlotIndex);
    json.member("influenceSlots", item.influenceSlots);
    optionalNumber(json, "packedWeightValues", item.packedWeightValues);
    optionalNumber(json, "packedBoneIndices", item.packedBoneIndices);
    json.member("boneSlotIndices", joinSizeValues(item.boneSlotIndices));
    json.member("weightValues", joinSizeValues(item.weightValues));
    optionalNumber(json, "tendonGroupParentId", item.tendonGroupParentId);
    json.member("resolvedBoneIds", joinUint64Values(item.resolvedBoneIds, item.resolvedBoneIds.size()));
    json.member("resolvedBoneNames", joinStringValues(item.resolvedBoneNames, item.resolvedBoneNames.size()));
    json.member("resolvedBoneEvidence", item.resolvedBoneEvidence);
    json.member("explicitWeight", flag(item.explicitWeight)).member("evidence", weightItemEvidence(item));
    json.endObject();
}

// The components map points into the vector given to indexRecords, so that vector must outlive the
// indexes and keep its elements in place. The names are copies.
struct RecordIndexes {
    std::map<ComponentKey, const rp::RuntimeRecord*> components;
    std::map<ComponentKey, std::string> names;
};

RecordIndexes indexRecords(const std::vector<rp::RuntimeRecord>& records) {
    RecordIndexes indexes;
    for (const auto& record : records) {
        if (record.artboardIndex < 0 || record.componentId == 0)
            continue;
        const ComponentKey key{record.artboardIndex, record.componentId};
        // When two records share a key, the later one replaces the earlier in both maps, which
        // keeps record and name in step.
        indexes.components[key] = &record;
        indexes.names[key] = recordName(record);
    }
    return indexes;
}

void writeRivWeightItems(JsonStream& json, const std::vector<rp::RuntimeRecord>& records,
                         const RecordIndexes& indexes) {
    // The index counts records of all types, so Weight records at positions 7 and 9 are reported
    // with recordIndex 7 and 9, not 0 and 1.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const rp::RuntimeRecord& record = records[i];
        if (record.typeKey != kWeight)
            continue;
        const u64 parentId = uintProperty(record, kParentIdProperty);
        // The artboard is part of the key, so a component with the same id in another artboard is
        // not taken for the parent.
        const auto parent = indexes.components.find({record.artboardIndex, parentId});
        const rp::RuntimeRecord* parentRecord = parent == indexes.components.end() ? nullptr : parent->second;
        json.beginObject().member("recordIndex", i).member("artboardIndex", record.artboardIndex);
        json.member("componentId", record.componentId).member("globalComponentId", record.globalComponentId);
        json.member("parentId", parentId);
        const bool parentKnown = parentRecord != nullptr;
        // The argument is evaluated before knownOrMinusOne looks at the flag, so the conditional
        // is needed to avoid reading through a null parent.
        knownOrMinusOne(json, "parentType", parentKnown, parentKnown ? parentRecord->typeKey : 0);
        json.member("parentClass", parentRecord != nullptr ? parentRecord->typeName : std::string());
        json.member("values", runtimePropertyValueText(record, kWeightValuesProperty));
        json.member("indices", runtimePropertyValueText(record, kWeightIndicesProperty));
        json.member("valuesRawHex", rawHex(record, kWeightValuesProperty));
        json.member("indicesRawHex", rawHex(record, kWeightIndicesProperty));
        json.endObject();
    }
}

void writeRivTendonGroups(JsonStream& json, const std::vector<rp::RuntimeRecord>& records,
                          const RecordIndexes& indexes) {
    // Ordered by artboard (signed), then skin id.
    std::map<ComponentKey, std::vector<u64>> groups;
    // Bone ids keep the record order within a group. Tendons without a readable parent id collect
    // under skin id 0 of their artboard.
    for (const auto& record : records) {
        if (record.typeKey == kTendon) {
            groups[{record.artboardIndex, uintProperty(record, kParentIdProperty)}].push_back(
                uintProperty(record, kTendonBoneIdProperty));
        }
    }
    for (const auto& [key, boneIds] : groups) {
        std::vector<std::string> boneNames;
        for (const u64 boneId : boneIds) {
            const auto name = indexes.names.find({key.first, boneId});
            // An unknown bone still adds an empty name, so that the nth name belongs to the nth
            // bone id.
            boneNames.push_back(name == indexes.names.end() ? std::string() : name->second);
        }
        json.beginObject().member("artboardIndex", key.first).member("skinId", key.second);
        // Both members get the same number: three tendons give a highest index of 3, which fits
        // bone indices that count from 1.
        json.member("tendonCount", boneIds.size()).member("maxWeightIndex", boneIds.size());
        json.member("boneIds", joinUint64Values(boneIds, boneIds.size()));
        json.member("boneNames", joinStringValues(boneNames, boneNames.size())).endObject();
    }
}

} // namespace

void writeEvidenceArrays(JsonStream& json, const DeepInspectRun& run) {
    const bool rev = run.isRev();
    json.key("candidateWeightLists").beginArray();
    if (rev) {
        for (const auto& list : run.weight.candidateWeightLists)
            writeCandidateWeightList(json, list);
    }
    // An array must be closed before the next key is written, because the four keys are siblings
    // in one object.
    json.endArray().key("weightItems").beginArray();
    if (rev) {
        for (const auto& item : run.weight.weightItems)
            writeWeightItem(json, item);
    }
    json.endArray().key("rivWeightItems").beginArray();
    // Declared outside the branches because the tendon groups reuse the index built for the weight
    // items.
    RecordIndexes indexes;
    if (!rev) {
        indexes = indexRecords(run.records);
        writeRivWeightItems(json, run.records, indexes);
    }
    json.endArray().key("rivTendonGroups").beginArray();
    if (!rev)
        writeRivTendonGroups(json, run.records, indexes);
    json.endArray();
}

} // namespace kelvara::bridge::deep_inspect

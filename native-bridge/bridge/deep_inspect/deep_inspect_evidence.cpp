#include "deep_inspect/deep_inspect_evidence.hpp"

#include "deep_inspect/deep_inspect_formatters.hpp"
#include "reports/report_text.hpp"

#include <cstdint>
#include <map>
#include <utility>

namespace kelvara::bridge::deep_inspect {

namespace {

using u64 = std::uint64_t;
using ComponentKey = std::pair<std::int32_t, u64>;

constexpr u64 kTendon = 44;
constexpr u64 kWeight = 45;
constexpr u64 kNameProperty = 4;
constexpr u64 kParentIdProperty = 5;
constexpr u64 kTendonBoneIdProperty = 95;
constexpr u64 kWeightValuesProperty = 102;
constexpr u64 kWeightIndicesProperty = 103;

void optionalNumber(std::ostringstream& out, const char* key, const std::optional<u64>& value) {
    out << ",\"" << key << "\":";
    if (value)
        out << *value;
    else
        out << -1;
}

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
    return std::string(value->bytesValue.begin(), value->bytesValue.end());
}

std::string rawHex(const rp::RuntimeRecord& record, u64 key) {
    const auto raw = record.rawProperties.find(key);
    if (raw != record.rawProperties.end())
        return bytesHex(raw->second);
    const rp::RuntimePropertyValue* value = record.property(key);
    return value != nullptr ? bytesHex(value->bytesValue) : std::string();
}

const char* weightItemEvidence(const rp::RevWeightItemEvidence& item) {
    if (!item.explicitWeight)
        return "mesh-child-list+default-weight";
    if (item.shapeOwnerId)
        return "explicit-weight-object+shape-owner-chain";
    if (item.meshListIndex)
        return "mesh-child-list+packed-weight-order";
    return "explicit-weight-object+packed-weight-order";
}

void writeCandidateWeightList(std::ostringstream& out, const rp::RevCandidateMeshChildListEvidence& list) {
    out << "{\"listIndex\":" << list.listIndex;
    out << ",\"meshObjectId\":";
    if (list.meshKnown)
        out << list.meshObjectId;
    else
        out << -1;
    out << ",\"meshEncodingDiscriminator\":";
    if (list.meshKnown)
        out << static_cast<unsigned>(list.meshEncodingDiscriminator);
    else
        out << -1;
    out << ",\"tag\":" << list.tag << ",\"tagHex\":";
    jsonString(out, "0x" + lowerHex(list.tag, 1));
    out << ",\"entryCount\":" << list.entryCount;
    out << ",\"ownerId\":";
    if (list.ownerKnown)
        out << list.ownerId;
    else
        out << -1;
    out << ",\"ownerFlag\":";
    if (list.ownerKnown)
        out << list.ownerFlag;
    else
        out << -1;
    out << ",\"nestedOwner\":" << (list.nestedOwner ? 1 : 0);
    out << ",\"ownerType\":";
    if (list.ownerTypeKnown)
        out << static_cast<unsigned>(list.ownerType);
    else
        out << -1;
    out << ",\"ownerName\":";
    jsonString(out, list.ownerTypeKnown ? list.ownerName : std::string());
    out << ",\"ownerParentId\":";
    if (list.ownerParentKnown)
        out << list.ownerParentId;
    else
        out << -1;
    out << ",\"entryOwnerIds\":";
    jsonString(out, joinUint64Values(list.entryOwnerIds, list.entryOwnerIds.size()));
    out << ",\"entrySentinelCount\":" << list.entrySentinelCount
        << ",\"entryOwnerProbeCount\":" << list.entryOwnerProbeCount
        << ",\"entryOwnerResolvedCount\":" << list.entryOwnerResolvedCount
        << ",\"entryOwnerLinkedCount\":" << list.entryOwnerLinkedCount
        << ",\"entryMeshBoundedCount\":" << list.entryMeshBoundedCount
        << ",\"entryMeshLinkedCount\":" << list.entryMeshLinkedCount
        << ",\"entryMeshChainProbeCount\":" << list.entryMeshChainProbeCount
        << ",\"entryMeshChainResolvedCount\":" << list.entryMeshChainResolvedCount
        << ",\"entryMeshChainLinkedCount\":" << list.entryMeshChainLinkedCount
        << ",\"entryMeshChainLimitHit\":" << (list.entryMeshChainLimitHit ? 1 : 0)
        << ",\"entryAnyMeshChainProbeCount\":" << list.entryAnyMeshChainProbeCount
        << ",\"entryAnyMeshChainResolvedCount\":" << list.entryAnyMeshChainResolvedCount
        << ",\"entryAnyMeshChainLinkedCount\":" << list.entryAnyMeshChainLinkedCount
        << ",\"entryAnyMeshChainLimitHit\":" << (list.entryAnyMeshChainLimitHit ? 1 : 0);
    out << ",\"entryOwnerObjects\":";
    jsonString(out, joinStringValues(list.entryOwnerObjects, list.entryOwnerObjects.size()));
    out << '}';
}

void writeWeightItem(std::ostringstream& out, const rp::RevWeightItemEvidence& item) {
    out << "{\"weightIndex\":" << item.weightIndex;
    optionalNumber(out, "meshListIndex", item.meshListIndex);
    optionalNumber(out, "vertexIndex", item.vertexIndex);
    optionalNumber(out, "vertexOwnerId", item.vertexOwnerId);
    optionalNumber(out, "meshOwnerId", item.meshOwnerId);
    optionalNumber(out, "skinOwnerId", item.skinOwnerId);
    optionalNumber(out, "shapeOwnerId", item.shapeOwnerId);
    optionalNumber(out, "boneSlotIndex", item.boneSlotIndex);
    out << ",\"influenceSlots\":" << item.influenceSlots;
    optionalNumber(out, "packedWeightValues", item.packedWeightValues);
    optionalNumber(out, "packedBoneIndices", item.packedBoneIndices);
    out << ",\"boneSlotIndices\":";
    jsonString(out, joinSizeValues(item.boneSlotIndices));
    out << ",\"weightValues\":";
    jsonString(out, joinSizeValues(item.weightValues));
    optionalNumber(out, "tendonGroupParentId", item.tendonGroupParentId);
    out << ",\"resolvedBoneIds\":";
    jsonString(out, joinUint64Values(item.resolvedBoneIds, item.resolvedBoneIds.size()));
    out << ",\"resolvedBoneNames\":";
    jsonString(out, joinStringValues(item.resolvedBoneNames, item.resolvedBoneNames.size()));
    out << ",\"resolvedBoneEvidence\":";
    jsonString(out, item.resolvedBoneEvidence);
    out << ",\"explicitWeight\":" << (item.explicitWeight ? 1 : 0) << ",\"evidence\":";
    jsonString(out, weightItemEvidence(item));
    out << '}';
}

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
        indexes.components[key] = &record;
        indexes.names[key] = recordName(record);
    }
    return indexes;
}

void writeRivWeightItems(std::ostringstream& out, const std::vector<rp::RuntimeRecord>& records,
                         const RecordIndexes& indexes) {
    bool first = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const rp::RuntimeRecord& record = records[i];
        if (record.typeKey != kWeight)
            continue;
        if (!first)
            out << ',';
        first = false;
        const u64 parentId = uintProperty(record, kParentIdProperty);
        const auto parent = indexes.components.find({record.artboardIndex, parentId});
        const rp::RuntimeRecord* parentRecord = parent == indexes.components.end() ? nullptr : parent->second;
        out << "{\"recordIndex\":" << i << ",\"artboardIndex\":" << record.artboardIndex
            << ",\"componentId\":" << record.componentId << ",\"globalComponentId\":" << record.globalComponentId
            << ",\"parentId\":" << parentId << ",\"parentType\":";
        if (parentRecord != nullptr)
            out << parentRecord->typeKey;
        else
            out << -1;
        out << ",\"parentClass\":";
        jsonString(out, parentRecord != nullptr ? parentRecord->typeName : std::string());
        out << ",\"values\":";
        jsonString(out, runtimePropertyValueText(record, kWeightValuesProperty));
        out << ",\"indices\":";
        jsonString(out, runtimePropertyValueText(record, kWeightIndicesProperty));
        out << ",\"valuesRawHex\":";
        jsonString(out, rawHex(record, kWeightValuesProperty));
        out << ",\"indicesRawHex\":";
        jsonString(out, rawHex(record, kWeightIndicesProperty));
        out << '}';
    }
}

void writeRivTendonGroups(std::ostringstream& out, const std::vector<rp::RuntimeRecord>& records,
                          const RecordIndexes& indexes) {
    // Ordered by artboard (signed), then skin id.
    std::map<ComponentKey, std::vector<u64>> groups;
    for (const auto& record : records) {
        if (record.typeKey == kTendon) {
            groups[{record.artboardIndex, uintProperty(record, kParentIdProperty)}].push_back(
                uintProperty(record, kTendonBoneIdProperty));
        }
    }
    bool first = true;
    for (const auto& [key, boneIds] : groups) {
        if (!first)
            out << ',';
        first = false;
        std::vector<std::string> boneNames;
        for (const u64 boneId : boneIds) {
            const auto name = indexes.names.find({key.first, boneId});
            boneNames.push_back(name == indexes.names.end() ? std::string() : name->second);
        }
        out << "{\"artboardIndex\":" << key.first << ",\"skinId\":" << key.second
            << ",\"tendonCount\":" << boneIds.size() << ",\"maxWeightIndex\":" << boneIds.size() << ",\"boneIds\":";
        jsonString(out, joinUint64Values(boneIds, boneIds.size()));
        out << ",\"boneNames\":";
        jsonString(out, joinStringValues(boneNames, boneNames.size()));
        out << '}';
    }
}

} // namespace

void writeEvidenceArrays(std::ostringstream& out, const DeepInspectRun& run) {
    const bool rev = run.isRev();
    out << ",\"candidateWeightLists\":[";
    if (rev) {
        const auto& lists = run.weight.candidateWeightLists;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (i > 0)
                out << ',';
            writeCandidateWeightList(out, lists[i]);
        }
    }
    out << "],\"weightItems\":[";
    if (rev) {
        const auto& items = run.weight.weightItems;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out << ',';
            writeWeightItem(out, items[i]);
        }
    }
    out << "],\"rivWeightItems\":[";
    RecordIndexes indexes;
    if (!rev) {
        indexes = indexRecords(run.records);
        writeRivWeightItems(out, run.records, indexes);
    }
    out << "],\"rivTendonGroups\":[";
    if (!rev)
        writeRivTendonGroups(out, run.records, indexes);
    out << ']';
}

} // namespace kelvara::bridge::deep_inspect

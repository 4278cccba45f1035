/*
 * Finds explicit weight objects and tendon records by their byte patterns and links weights to
 * bones. The weight scan yields items that are either laid onto the vertex items already in the
 * summary or, when there are none, turned into new items with owners looked up by id. Tendons are
 * then grouped by parent id in file order, and the bone slots of each item are looked up in the
 * group that matches its mesh. The steps share the summary and depend on their order: resolving
 * bones needs both the finished items and the groups.
 */
#include "rive_preview/probes/weight/rev_weight_probe_mesh_lists.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::rive_preview::weight_probe {

namespace {

// Bounds the items stored by makeItemsFromExplicit; the item count itself keeps rising past it.
constexpr std::size_t kWeightItemLimit = 4096;
// Bytes searched before a tendon's bone id for its parent id and name.
constexpr std::uint64_t kTendonLookBehind = 96;
constexpr int kShapeOwnerSteps = 12;

// Totals of one scan. `objects` counts every pattern match, while `items` holds only those where
// at least one field decoded, so the two can differ.
struct RevExplicitWeightScan {
    std::uint64_t objects = 0;
    std::uint64_t valueFields = 0;
    std::uint64_t indexFields = 0;
    std::uint64_t bothFields = 0;
    std::uint64_t influenceSlots = 0;
    std::uint64_t influenceItems = 0;
    std::uint64_t maxBoneSlotIndex = 0;
    std::map<std::uint64_t, std::uint64_t> boneSlotHistogram;
    std::vector<RevWeightItemEvidence> items;
};

// parentId means something only when hasParentId is set; an empty boneName means that no name was
// found.
struct RevTendonBoneIdEvidence {
    std::uint64_t parentId = 0;
    bool hasParentId = false;
    std::uint64_t boneId = 0;
    std::string boneName;
};

// 2D 01 ?? ?? 04|05 05 03 00|01 ?? ?? 06 02 01 02 04 09 "Component" 66|67
bool isStrictExplicitWeightAt(const Bytes& bytes, std::uint64_t p) {
    static const std::vector<std::uint8_t> terminator = {0x06, 0x02, 0x01, 0x02};
    const std::uint64_t size = bytes.size();
    // This first test covers every later index up to p + 25. The name field fills p + 14 to p +
    // 24, so the byte at p + 25 is the first weight key, 102 or 103.
    return p + 25 < size && bytes[p] == 0x2D && bytes[p + 1] == 0x01 &&
           (bytes[p + 4] == 0x04 || bytes[p + 4] == 0x05) && bytes[p + 5] == 0x05 && bytes[p + 6] == 0x03 &&
           (bytes[p + 7] == 0x00 || bytes[p + 7] == 0x01) && bytesEqualAt(bytes, p + 10, terminator) &&
           bytesEqualAt(bytes, p + 14, componentNameField()) && (bytes[p + 25] == 0x66 || bytes[p + 25] == 0x67);
}

RevExplicitWeightScan scanStrictExplicitWeights(const Bytes& bytes) {
    RevExplicitWeightScan scan;
    const std::uint64_t size = bytes.size();
    for (std::uint64_t p = 0; p + 25 <= size; ++p) {
        if (!isStrictExplicitWeightAt(bytes, p)) {
            continue;
        }
        std::uint64_t parentId = 0;
        // The three bytes are a flag and a two-byte varint: 00 90 03 gives 16 + 3 * 128 = 400. If
        // they do not decode, the object is kept without a parent id.
        const bool hasParent = decodeFlaggedUVarBytesExactly(bytes, p + 7, 3, parentId);
        // These defaults stand in for a field that is absent or does not decode, so an object with
        // only indices is unpacked with the value 255.
        std::uint64_t values = 255;
        std::uint64_t indices = 1;
        bool hasValues = false;
        bool hasIndices = false;
        std::uint64_t q = p + 25;
        // Reads fields until another key, the end of the buffer or an overlong length. For 66 02
        // FF 01 67 01 02, key 102 gets 127 + 128 = 255 and key 103 gets 2. A repeated key replaces
        // the earlier value.
        while (true) {
            std::uint64_t key = 0;
            std::uint64_t k = 0;
            if (!decodeUVarIntAt(bytes, q, key, k) || k >= size || (key != 102 && key != 103)) {
                break;
            }
            const std::uint64_t length = bytes[k];
            q = k + 1 + length;
            if (q > size) {
                break;
            }
            std::uint64_t value = 0;
            // A payload that does not decode exactly is stepped over, since q has already moved to
            // the next field.
            if (length > 0 && decodeUVarBytesExactly(bytes, k + 1, length, value)) {
                if (key == 102) {
                    values = value;
                    hasValues = true;
                } else {
                    indices = value;
                    hasIndices = true;
                }
            }
            if (q >= size) {
                break;
            }
        }
        ++scan.objects;
        scan.valueFields += hasValues ? 1 : 0;
        scan.indexFields += hasIndices ? 1 : 0;
        scan.bothFields += (hasValues && hasIndices) ? 1 : 0;
        // The object has been counted by now, but without a decoded field there is nothing to lay
        // onto an item.
        if (!hasValues && !hasIndices) {
            continue;
        }
        const std::uint64_t slots = countPackedWeightInfluenceSlots(values, indices, scan.maxBoneSlotIndex);
        scan.influenceSlots += slots;

        RevWeightItemEvidence item;
        item.explicitWeight = true;
        if (hasParent) {
            item.weightParentId = parentId;
        }
        if (hasValues) {
            item.packedWeightValues = values;
        }
        if (hasIndices) {
            item.packedBoneIndices = indices;
        }
        item.influenceSlots = slots;
        item.weightValues = packedWeightValues(values);
        item.boneSlotIndices = packedBoneSlotIndices(values, indices);
        // front() needs a non-empty list, so the slot count and packedBoneSlotIndices must agree
        // on which slots are used.
        if (slots > 0) {
            item.boneSlotIndex = item.boneSlotIndices.front();
        }
        if (!item.boneSlotIndices.empty()) {
            ++scan.influenceItems;
            for (const std::uint64_t slot : item.boneSlotIndices) {
                ++scan.boneSlotHistogram[slot];
            }
        }
        scan.items.push_back(std::move(item));
    }
    return scan;
}

// Replaces the weight data but leaves the item's list, vertex and owner ids alone. The single slot
// index is kept when the object has none.
void copyExplicitOnto(const RevWeightItemEvidence& object, RevWeightItemEvidence& item) {
    item.explicitWeight = true;
    item.packedWeightValues = object.packedWeightValues;
    item.packedBoneIndices = object.packedBoneIndices;
    item.influenceSlots = object.influenceSlots;
    item.boneSlotIndices = object.boneSlotIndices;
    item.weightValues = object.weightValues;
    if (object.boneSlotIndex) {
        item.boneSlotIndex = object.boneSlotIndex;
    }
}

// Matches in two passes, first by parent id and then by file order. With items for vertices 10,
// 11, 12 and objects whose parents are 11, unknown and 99, the first object goes to 11, the second
// to 10 and the third to 12.
void layExplicitOntoItems(const std::vector<RevWeightItemEvidence>& objects,
                          std::vector<RevWeightItemEvidence>& items) {
    std::map<std::uint64_t, std::size_t> byVertex;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].vertexOwnerId) {
            // If two items share a vertex id, the later one receives the object.
            byVertex[*items[i].vertexOwnerId] = i;
        }
    }
    std::vector<bool> placed(objects.size(), false);
    std::vector<bool> taken(items.size(), false);
    for (std::size_t o = 0; o < objects.size(); ++o) {
        if (!objects[o].weightParentId) {
            continue;
        }
        const auto found = byVertex.find(*objects[o].weightParentId);
        if (found != byVertex.end()) {
            // Two objects with the same parent both land here, and the later one overwrites the
            // earlier.
            copyExplicitOnto(objects[o], items[found->second]);
            placed[o] = true;
            taken[found->second] = true;
        }
    }
    std::size_t cursor = 0;
    for (std::size_t o = 0; o < objects.size(); ++o) {
        if (placed[o]) {
            continue;
        }
        while (cursor < items.size() && taken[cursor]) {
            ++cursor;
        }
        // Objects left over once the items run out are not laid onto anything; they remain in the
        // scan totals.
        if (cursor >= items.size()) {
            break;
        }
        copyExplicitOnto(objects[o], items[cursor]);
        taken[cursor] = true;
        ++cursor;
    }
}

// The comparison of six characters accepts any name that starts with "Stroke"; a shorter name
// simply differs.
bool isShapeOwnerCandidate(const RevParentObjectEvidence& object) {
    return object.name == "Path" || object.name == "Component" || object.name.compare(0, 6, "Stroke") == 0 ||
           object.type == 24 || object.type == 45;
}

// Climbs the parent chain from `start` and keeps the nearest candidate. `owner` is meaningful only
// when the result is true, because it may be filled before the climb reaches a mesh list entry.
bool findShapeOwner(RevObjectIndex& index, std::uint64_t start, const RevHeaderOnlyLists& headerOnly,
                    RevParentObjectEvidence& owner) {
    bool haveCandidate = false;
    std::set<std::uint64_t> visited;
    std::uint64_t f = start;
    for (int step = 0; step < kShapeOwnerSteps; ++step) {
        // A repeated id means that the parent links form a loop, so the climb ends with what it
        // has.
        if (!visited.insert(f).second) {
            break;
        }
        RevParentObjectEvidence object;
        if (!index.findParentObject(f, object)) {
            break;
        }
        if (!haveCandidate && isShapeOwnerCandidate(object)) {
            owner = object;
            haveCandidate = true;
        }
        // Reaching an id placed in a header-only list rejects the whole chain, even if a candidate
        // was found lower down.
        if (headerOnly.firstPlacement.count(f) != 0) {
            return false;
        }
        if (!object.hasParent || object.parentId == 0) {
            break;
        }
        f = object.parentId;
    }
    return haveCandidate;
}

// Used when the summary has no items yet. A parent found in a header-only list gives vertex and
// mesh owners; otherwise the parent chain is searched for a shape owner. An object that has
// neither is still stored.
void makeItemsFromExplicit(const std::vector<RevWeightItemEvidence>& objects, const RevHeaderOnlyLists& headerOnly,
                           RevObjectIndex& index, RevWeightProbeSummary& s) {
    std::map<std::pair<std::uint8_t, std::string>, std::uint64_t> shapeOwners;
    for (const RevWeightItemEvidence& object : objects) {
        ++s.revWeightItemCount;
        // Objects past the limit are counted but get no owner lookup, so the owner counters cover
        // stored items only.
        if (s.weightItems.size() >= kWeightItemLimit) {
            s.revWeightItemLimitHit = true;
            continue;
        }
        RevWeightItemEvidence item = object;
        item.weightIndex = s.revWeightItemCount - 1;
        if (item.weightParentId) {
            const std::uint64_t parent = *item.weightParentId;
            const auto placed = headerOnly.firstPlacement.find(parent);
            RevParentObjectEvidence owner;
            if (placed != headerOnly.firstPlacement.end()) {
                const RevHeaderOnlyListRef& list = headerOnly.lists[placed->second.listIndex];
                item.meshListIndex = placed->second.listIndex;
                item.vertexIndex = placed->second.position;
                item.vertexOwnerId = parent;
                item.meshOwnerId = list.meshId;
                // The list carries one mesh id, which serves as both mesh and skin owner, so those
                // two counters rise together.
                item.skinOwnerId = list.meshId;
                ++s.revExplicitWeightUnnamedOwnerChains;
                ++s.revWeightMeshOwners;
                ++s.revWeightSkinOwners;
                ++s.revWeightVertexOwners;
            } else if (findShapeOwner(index, parent, headerOnly, owner)) {
                item.shapeOwnerId = owner.id;
                ++s.revExplicitWeightShapeOwnerChains;
                ++shapeOwners[{owner.type, owner.name}];
            }
        }
        s.weightItems.push_back(std::move(item));
    }
    // The map is ordered by type and then name, which makes the order of the tags repeatable.
    for (const auto& [key, count] : shapeOwners) {
        s.revExplicitWeightShapeOwnerTags.push_back({key.first, key.second, count});
    }
}

// A record is 5F, a length of 2 to 4, a flagged id and then 60. The bytes 5F 02 00 07 60 give bone
// id 7. Parent id and name are optional and are sought in the bytes just before the record.
std::vector<RevTendonBoneIdEvidence> scanTendonBoneIds(const Bytes& bytes) {
    std::vector<RevTendonBoneIdEvidence> tendons;
    const std::uint64_t size = bytes.size();
    if (size <= 4) {
        return tendons;
    }
    for (std::uint64_t p = 0; p + 5 <= size; ++p) {
        if (bytes[p] != 0x5F) {
            continue;
        }
        const std::uint64_t length = bytes[p + 1];
        std::uint64_t boneId = 0;
        // The bound on p + length + 2 must come before the read of the closing 0x60.
        if (length < 2 || length > 4 || p + length + 2 >= size || bytes[p + length + 2] != 0x60 ||
            !decodeFlaggedUVarBytesExactly(bytes, p + 2, length, boneId)) {
            continue;
        }
        RevTendonBoneIdEvidence tendon;
        tendon.boneId = boneId;
        // Clamped at 0, since p - 96 would wrap for a record near the start of the buffer.
        const std::uint64_t w = p < kTendonLookBehind ? 0 : p - kTendonLookBehind;
        if (p >= w + 5) {
            // The search does not stop at a match, so the parent field nearest to the record wins.
            // Each candidate must end at or before p.
            for (std::uint64_t q = w; q + 5 <= p; ++q) {
                std::uint64_t parentId = 0;
                if (bytes[q] == 0x05 && bytes[q + 1] == 0x03 && bytes[q + 2] < 0x80 &&
                    decodeUVarBytesExactly(bytes, q + 3, 2, parentId)) {
                    tendon.parentId = parentId;
                    tendon.hasParentId = true;
                }
            }
        }
        // The name must end exactly at p and be printable ASCII. The search runs forward and stops
        // at the first fit, so the longest possible text wins.
        for (std::uint64_t g = w; g + 3 <= p; ++g) {
            const std::uint64_t length2 = bytes[g + 1];
            if (bytes[g] != 0x04 || length2 == 0 || g + 2 + length2 != p) {
                continue;
            }
            const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(g + 2);
            const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(p);
            if (std::all_of(begin, end, [](std::uint8_t b) { return b >= 0x20 && b <= 0x7E; })) {
                tendon.boneName.assign(begin, end);
                break;
            }
        }
        tendons.push_back(std::move(tendon));
    }
    return tendons;
}

// Chooses a tendon group for each item's mesh and maps its slot numbers to bones. Without items or
// groups it returns at once and leaves the unresolved and missing counters untouched. The group
// list must not change while this runs, because `group` points into it.
void resolveBones(RevWeightProbeSummary& s) {
    const std::vector<RevTendonOrderGroupEvidence>& groups = s.revTendonOrderGroups;
    if (s.weightItems.empty() || groups.empty()) {
        return;
    }
    std::map<std::uint64_t, std::size_t> groupByParent;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groupByParent[groups[g].parentId] = g;
    }
    // The highest vertex id seen for each mesh owner.
    std::map<std::uint64_t, std::uint64_t> vertexTail;
    for (const RevWeightItemEvidence& item : s.weightItems) {
        if (item.meshOwnerId && item.vertexOwnerId) {
            auto [it, inserted] = vertexTail.emplace(*item.meshOwnerId, *item.vertexOwnerId);
            if (!inserted) {
                it->second = std::max(it->second, *item.vertexOwnerId);
            }
        }
    }
    std::map<std::uint64_t, std::size_t> tailGroups;
    for (const auto& [owner, tail] : vertexTail) {
        // A group belongs to a mesh when its parent id is the last vertex id plus 2: with vertices
        // 20 to 27, the group with parent 29 is taken.
        const auto group = groupByParent.find(tail + 2);
        if (group != groupByParent.end()) {
            tailGroups[owner] = group->second;
        }
    }
    std::map<std::uint64_t, std::size_t> listGroups;
    for (const RevCandidateMeshChildListEvidence& record : s.candidateWeightLists) {
        if (!record.ownerParentKnown) {
            continue;
        }
        std::size_t holders = 0;
        std::size_t holder = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::vector<std::uint64_t>& bones = groups[g].boneIds;
            if (std::find(bones.begin(), bones.end(), record.ownerParentId) != bones.end()) {
                ++holders;
                holder = g;
            }
        }
        // A bone id held by several groups cannot tell which one is meant, so only a single holder
        // is accepted.
        if (holders == 1) {
            listGroups[record.listIndex] = holder;
        }
    }

    for (RevWeightItemEvidence& item : s.weightItems) {
        if (!item.meshOwnerId || item.boneSlotIndices.empty()) {
            continue;
        }
        const RevTendonOrderGroupEvidence* group = nullptr;
        const char* evidence = "";
        const auto tail = tailGroups.find(*item.meshOwnerId);
        // The vertex tail match takes precedence; the list owner is consulted only when there is
        // no such match.
        if (tail != tailGroups.end()) {
            group = &groups[tail->second];
            evidence = "mesh-vertex-tail+2->tendon-order";
        } else if (item.meshListIndex) {
            const auto list = listGroups.find(*item.meshListIndex);
            if (list != listGroups.end()) {
                group = &groups[list->second];
                evidence = "list-owner-parent-in-tendon-order";
            }
        }
        if (group == nullptr) {
            continue;
        }
        item.tendonGroupParentId = group->parentId;
        item.resolvedBoneEvidence = evidence;
        ++s.revWeightTendonGroupOwners;
        bool all = true;
        for (const std::uint64_t k : item.boneSlotIndices) {
            // Slots count from 1, so slot 0 and slots past the group have no bone. With bones 12
            // and 15, slots 2 and 3 resolve to 15 and nothing, and the item is not counted as
            // fully resolved. boneNames is indexed alike and must stay as long as boneIds.
            if (k >= 1 && k <= group->boneIds.size()) {
                item.resolvedBoneIds.push_back(group->boneIds[k - 1]);
                item.resolvedBoneNames.push_back(group->boneNames[k - 1]);
                ++s.revWeightResolvedBoneInfluenceSlots;
            } else {
                all = false;
            }
        }
        if (all) {
            ++s.revWeightResolvedBoneItems;
        }
    }

    std::map<std::uint64_t, std::uint64_t> unresolvedSlots;
    std::map<std::uint64_t, std::uint64_t> unresolvedGroups;
    std::map<std::uint64_t, std::uint64_t> missingGroups;
    for (const RevWeightItemEvidence& item : s.weightItems) {
        // One resolved slot is enough to leave an item out of these counts, so they do not cover
        // partly resolved items.
        if (!item.resolvedBoneIds.empty()) {
            continue;
        }
        if (!item.explicitWeight) {
            ++s.revWeightDefaultOnlyBoneSlotItems;
        } else if (item.tendonGroupParentId) {
            if (!item.boneSlotIndices.empty()) {
                ++s.revWeightUnresolvedBoneSlotItems;
                ++unresolvedGroups[*item.tendonGroupParentId];
                for (const std::uint64_t k : item.boneSlotIndices) {
                    ++unresolvedSlots[k];
                }
            }
        } else {
            // An explicit item without bone slots was passed over above and got no group, so it is
            // counted here as well.
            ++s.revWeightMissingTendonGroupItems;
            if (item.meshOwnerId) {
                ++missingGroups[*item.meshOwnerId];
            }
        }
    }
    for (const auto& [slot, count] : unresolvedSlots) {
        s.revWeightUnresolvedBoneSlotHistogram.push_back({slot, count});
    }
    for (const auto& [id, count] : unresolvedGroups) {
        s.revWeightUnresolvedBoneGroupHistogram.push_back({id, count});
    }
    for (const auto& [id, count] : missingGroups) {
        s.revWeightMissingTendonGroupMeshOwnerHistogram.push_back({id, count});
    }
}

} // namespace

// Runs the two scans and fills the summary. Existing items must already carry their vertex ids,
// since the explicit weights are matched to them by id first.
void accumulateExplicitWeightsAndTendons(const Bytes& bytes, RevWeightProbeSummary& s, RevObjectIndex& index,
                                         const RevHeaderOnlyLists& headerOnly, ProfileClock::time_point start) {
    const RevExplicitWeightScan scan = scanStrictExplicitWeights(bytes);
    endProfileStage("meshChildListInference.explicitWeightScan", start);

    s.explicitWeight = scan.objects;
    s.revExplicitWeightValueFields = scan.valueFields;
    s.revExplicitWeightIndexFields = scan.indexFields;
    s.revExplicitWeightBothFields = scan.bothFields;
    s.revExplicitWeightInfluenceSlots = scan.influenceSlots;
    s.revExplicitWeightInfluenceItems = scan.influenceItems;
    s.revMaxWeightBoneSlotIndex = scan.maxBoneSlotIndex;
    for (const auto& [slot, count] : scan.boneSlotHistogram) {
        s.revExplicitWeightBoneSlotHistogram.push_back({slot, count});
    }

    if (!s.weightItems.empty()) {
        layExplicitOntoItems(scan.items, s.weightItems);
    } else {
        makeItemsFromExplicit(scan.items, headerOnly, index, s);
    }

    // The guard prevents an unsigned wrap. With 100 vertices and 30 explicit weights, 70 are
    // default-only; with more weights than vertices the field keeps its earlier value.
    if (s.revSkinnedMeshChildListVertices >= s.explicitWeight) {
        s.defaultOnlyWeight = s.revSkinnedMeshChildListVertices - s.explicitWeight;
    }
    // Each default-only weight counts as one owner with one slot. With 70 of them and 30 influence
    // items using 45 slots, the totals are 100 owners and 115 slots.
    s.revWeightBoneSlotOwners = s.defaultOnlyWeight + s.revExplicitWeightInfluenceItems;
    s.revWeightBoneInfluenceSlots = s.defaultOnlyWeight + s.revExplicitWeightInfluenceSlots;
    // Default-only weights count as using slot 1, so the maximum is at least 1 when there are any.
    if (s.defaultOnlyWeight != 0) {
        s.revMaxWeightBoneSlotIndex = std::max<std::uint64_t>(s.revMaxWeightBoneSlotIndex, 1);
    }

    const std::vector<RevTendonBoneIdEvidence> tendons = scanTendonBoneIds(bytes);
    std::map<std::uint64_t, RevTendonOrderGroupEvidence> groups;
    for (const RevTendonBoneIdEvidence& tendon : tendons) {
        s.revTendonBoneIdSample.push_back(tendon.boneId);
        s.revTendonBoneNameSample.push_back(tendon.boneName);
        s.revTendonParentIdFields += tendon.hasParentId ? 1 : 0;
        s.revTendonBoneNameFields += tendon.boneName.empty() ? 0 : 1;
        // A tendon without a parent id stays in the samples and the field count but joins no
        // group.
        if (tendon.hasParentId) {
            RevTendonOrderGroupEvidence& group = groups[tendon.parentId];
            group.parentId = tendon.parentId;
            // Bones are appended in file order, and resolveBones uses that order as the slot
            // numbering. Sorting them would assign weights to the wrong bones.
            group.boneIds.push_back(tendon.boneId);
            group.boneNames.push_back(tendon.boneName);
        }
    }
    s.revTendonBoneIdFields = tendons.size();
    // The map hands over the groups by ascending parent id, one for each id.
    for (auto& entry : groups) {
        s.revTendonOrderGroups.push_back(std::move(entry.second));
    }
    s.revTendonOrderGroupCount = s.revTendonOrderGroups.size();

    resolveBones(s);
}

} // namespace quorlin::rive_preview::weight_probe

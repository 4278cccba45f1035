/*
 * Looks for lists of child ids that belong to meshes and infers from them how many weights there
 * are and who owns them. One scan starts at a "Mesh" name and searches backwards for the list; the
 * other starts at a mesh header and reads forwards without needing a name. The ids found are
 * followed through the object index, parent by parent, to see whether they lead to the expected
 * owner or mesh. All results are added to a shared summary, and the stages must run in order
 * because later ones read the records and lists that earlier ones store.
 */
#include "rive_preview/probes/weight/rev_weight_probe_mesh_lists.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::rive_preview::weight_probe {

namespace {

// These two limits bound only the stored records. Past them the counters keep running and a flag
// in the summary is set.
constexpr std::size_t kCandidateRecordLimit = 256;
constexpr std::size_t kWeightItemLimit = 4096;
// How far before the name the list header may start.
constexpr std::uint64_t kNameLookBehind = 180;
// Measured from the mesh header to the end of an entry id, so a chance header can't claim a list
// that runs through the whole buffer.
constexpr std::uint64_t kHeaderOnlyEntryBytes = 2048;
// Number of ids tested along a parent chain, the entry itself included.
constexpr int kChainSteps = 16;

// The name as it is stored: field key 4, length 4, then the four letters.
const std::vector<std::uint8_t>& meshNameField() {
    static const std::vector<std::uint8_t> name = {0x04, 0x04, 'M', 'e', 's', 'h'};
    return name;
}

// These bytes must stand directly before the name. Their first byte is also the limit at which the
// list and its owner field have to end.
const std::vector<std::uint8_t>& nameTerminator() {
    static const std::vector<std::uint8_t> terminator = {0x06, 0x02, 0x01, 0x02};
    return terminator;
}

// Outcome of following parents from an entry to a target. entryResolved is about the entry itself,
// not the target. entryObject is filled only by a lookup, so it stays at its defaults when the
// entry is unknown or is itself the target.
struct ChainResult {
    bool linked = false;
    bool entryResolved = false;
    RevParentObjectEvidence entryObject;
};

struct ListCounts {
    std::uint64_t lists = 0;
    std::uint64_t items = 0;
};

// Text form of a lookup, for example "/t12/Foo/p7", or "/t?/p?" when the object was not found. A
// missing name or parent shows as "?".
std::string objectSuffix(bool resolved, const RevParentObjectEvidence& object) {
    if (!resolved) {
        return "/t?/p?";
    }
    return "/t" + std::to_string(object.type) + '/' + (object.name.empty() ? std::string("?") : object.name) +
           (object.hasParent ? "/p" + std::to_string(object.parentId) : std::string("/p?"));
}

// Holds the state of one inference: borrowed inputs, the memo of parent chains, and histograms
// that are gathered while scanning and written out later. Meant for one run per instance, since a
// second run would count and append everything again.
class MeshChildListInference {
public:
    MeshChildListInference(const Bytes& bytes, RevWeightProbeSummary& summary, RevObjectIndex& index,
                           std::uint64_t entryIdSampleLimit, std::uint64_t entryChainProbeLimit,
                           std::uint64_t fullEntryChainProbeLimit)
        : m_bytes(bytes),
          m_summary(summary),
          m_index(index),
          m_sampleLimit(entryIdSampleLimit),
          m_probeLimit(entryChainProbeLimit),
          m_fullLimit(fullEntryChainProbeLimit) {}

    // The any-mesh stage needs the candidate records from the named scan, and the last call needs
    // the header-only lists together with the placements that resolving them fills in. Each
    // endProfileStage result becomes the start of the next stage, so the short histogram step is
    // timed as part of the unnamed scan.
    void run() {
        ProfileClock::time_point start = ProfileClock::now();
        scanNamedLists();
        start = endProfileStage("meshChildListInference.namedMeshScan", start);
        followAnyMeshChains();
        start = endProfileStage("meshChildListInference.anyMeshOwnerChain", start);
        storeCandidateHistograms();
        scanHeaderOnlyLists();
        start = endProfileStage("meshChildListInference.unnamedScan", start);
        resolveHeaderOnlyLists();
        start = endProfileStage("meshChildListInference.unnamedResolve", start);
        accumulateExplicitWeightsAndTendons(m_bytes, m_summary, m_index, m_headerOnly, start);
    }

private:
    // findRevParentObjectById memoised; `object` is emptied when nothing is found.
    bool findCached(std::uint64_t id, RevParentObjectEvidence& object) {
        // The lookup fills a fresh local, so nothing from an earlier lookup can survive in the
        // caller's object.
        RevParentObjectEvidence found;
        const bool ok = m_index.findParentObject(id, found);
        object = std::move(found);
        return ok;
    }

    // Returns a reference into m_chains. It stays valid while more chains are added, because
    // inserting into a std::map doesn't move existing elements. The key holds both ids, as the
    // same entry may be tested against an owner and against a mesh.
    const ChainResult& resolveEntryOwnerChain(std::uint64_t entry, std::uint64_t target) {
        const auto key = std::make_pair(entry, target);
        const auto cached = m_chains.find(key);
        if (cached != m_chains.end()) {
            return cached->second;
        }
        ChainResult result;
        std::set<std::uint64_t> visited;
        std::uint64_t f = entry;
        for (int k = 0; k < kChainSteps; ++k) {
            // Parent links come from the data and may form a loop; meeting an id again ends the
            // walk as not linked.
            if (!visited.insert(f).second) {
                break;
            }
            // Tested before the lookup, so the target itself need not be findable. With 40 under
            // 12 under 7 and target 7, objects 40 and 12 are looked up and the third step links.
            if (f == target) {
                result.linked = true;
                result.entryResolved = result.entryResolved || k == 0;
                break;
            }
            RevParentObjectEvidence object;
            if (!findCached(f, object)) {
                break;
            }
            if (k == 0) {
                result.entryResolved = true;
                result.entryObject = object;
            }
            if (!object.hasParent) {
                break;
            }
            f = object.parentId;
        }
        return m_chains.emplace(key, std::move(result)).first->second;
    }

    // Owner parent field: varints 5, L in {2, 3}, flag < 5, id ending exactly at t,
    // flag and id filling L bytes.
    bool ownerFieldAt(std::uint64_t p, std::uint64_t t, std::uint64_t& flag, std::uint64_t& id) const {
        // With one-byte varints, the bytes 5, 2, 1, 9 just before t give flag 1 and id 9: the id
        // ends at t, and flag and id fill the stated 2 bytes. The outputs are set only on success,
        // so failed attempts at other positions leave them alone.
        std::uint64_t key = 0;
        std::uint64_t length = 0;
        std::uint64_t afterKey = 0;
        std::uint64_t flagStart = 0;
        std::uint64_t idStart = 0;
        std::uint64_t idEnd = 0;
        std::uint64_t flagValue = 0;
        std::uint64_t idValue = 0;
        if (!decodeUVarIntAt(m_bytes, p, key, afterKey) || key != 5 ||
            !decodeUVarIntAt(m_bytes, afterKey, length, flagStart) || (length != 2 && length != 3) ||
            !decodeUVarIntAt(m_bytes, flagStart, flagValue, idStart) || flagValue >= 5 ||
            !decodeUVarIntAt(m_bytes, idStart, idValue, idEnd) || idEnd != t || idEnd - flagStart != length) {
            return false;
        }
        flag = flagValue;
        id = idValue;
        return true;
    }

    void scanNamedLists() {
        const Bytes& bytes = m_bytes;
        const std::uint64_t n = bytes.size();
        const std::vector<std::uint8_t>& meshName = meshNameField();
        std::uint64_t namedIndex = 0;
        std::uint64_t pos = 0;
        while (pos + meshName.size() <= n) {
            if (!bytesEqualAt(bytes, pos, meshName)) {
                ++pos;
                continue;
            }
            const std::uint64_t name = pos;
            // Moves past the name before the remaining checks, so each occurrence is examined once
            // whatever the result.
            pos += meshName.size();
            if (name < 4 || !bytesEqualAt(bytes, name - 4, nameTerminator())) {
                continue;
            }
            // The index advances only when a list was found, so it numbers lists rather than
            // names. Incomplete lists take a number too, which can leave gaps in the candidate
            // records.
            if (readNamedList(name, namedIndex)) {
                ++namedIndex;
            }
        }
    }

    // One "Mesh" name at `name`; true when a list was found in front of it.
    bool readNamedList(std::uint64_t name, std::uint64_t namedIndex) {
        const Bytes& bytes = m_bytes;
        const std::uint64_t t = name - 4;
        const std::uint64_t w = name < kNameLookBehind ? 0 : name - kNameLookBehind;
        // The value `name` stands for none found, and it then fails the test against every h
        // below.
        std::uint64_t first6D = name;
        for (std::uint64_t i = w; i < name; ++i) {
            if (bytes[i] == 0x6D) {
                first6D = i;
                break;
            }
        }

        bool found = false;
        bool meshKnown = false;
        std::uint64_t meshId = 0;
        std::uint8_t meshKind = 0;
        std::uint64_t tag = 0;
        std::uint64_t e = 0;
        for (std::uint64_t h = w; h + 1 < name; ++h) {
            if (bytes[h] != 0x06 || bytes[h + 1] != 0x03) {
                continue;
            }
            // Any later h would be closer still to the name, so the search can end here instead of
            // going on.
            if (h + 5 > name) {
                return false;
            }
            // A list header is believed only if a 0x6D byte occurs somewhere before it in the
            // window.
            if (first6D >= h) {
                continue;
            }
            // An earlier h may have found a mesh and then failed on its tag; without this reset
            // its id would stick to a later list.
            meshKnown = false;
            meshId = 0;
            meshKind = 0;
            // Looks up to 12 bytes back for a mesh header whose id ends exactly at h. Finding none
            // does not reject the list; it only leaves meshKnown false, and the mesh id must then
            // be ignored.
            for (std::uint64_t q = h < 12 ? 0 : h - 12; q + 2 < h; ++q) {
                std::uint64_t id = 0;
                std::uint64_t end = 0;
                if (bytes[q] == 0x6D && isRevObjectHeader(0x6D, bytes[q + 1]) &&
                    decodeUVarIntAt(bytes, q + 2, id, end) && end == h) {
                    meshKnown = true;
                    meshId = id;
                    meshKind = bytes[q + 1];
                    break;
                }
            }
            // e is the position after the tag, where the count byte sits, and it has to come
            // before the terminator. The first h that passes wins.
            if (decodeUVarIntAt(bytes, h + 2, tag, e) && e < t) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }

        // The count is a single byte, so a list declares at most 255 entries.
        const std::uint64_t count = bytes[e];
        std::vector<std::uint64_t> entries;
        std::uint64_t entryEnd = e + 1;
        // One byte is skipped after the count and after each id. With the count at 50 and one-byte
        // ids, the ids sit at 52 and 54, and entryEnd becomes 55, just past the last id and before
        // any skipped byte.
        std::uint64_t start = e + 2;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t id = 0;
            std::uint64_t next = 0;
            if (start >= t || !decodeUVarIntAt(bytes, start, id, next) || next > t) {
                break;
            }
            entries.push_back(id);
            entryEnd = next;
            start = next + 1;
        }
        RevWeightProbeSummary& s = m_summary;
        ++s.revMeshChildLists;
        // Vertices grow by the declared count and entry ids by what could be read, so a difference
        // between the totals reveals lists that were cut short.
        s.revMeshChildListVertices += count;
        s.revMeshChildListEntryIds += entries.size();

        // Only complete lists become candidates. A truncated one has no reliable end at which to
        // look for the owner field.
        const bool complete = count > 0 && entries.size() == count;
        bool directOwner = false;
        bool nestedOwner = false;
        std::uint64_t ownerFlag = 0;
        std::uint64_t ownerId = 0;
        if (complete) {
            const std::uint64_t a = entryEnd;
            // The shortest owner field takes four bytes: key, length, flag and id. If none starts
            // right behind the last id, each later position up to the terminator is tried and a
            // match counts as nested.
            if (a + 3 < t && ownerFieldAt(a, t, ownerFlag, ownerId)) {
                directOwner = true;
            } else {
                for (std::uint64_t p = a; p < t; ++p) {
                    if (ownerFieldAt(p, t, ownerFlag, ownerId)) {
                        nestedOwner = true;
                        break;
                    }
                }
            }
            ++s.revCandidateMeshChildLists;
            s.revCandidateMeshChildListVertices += count;
            s.revCandidateMeshChildListEntryIds += count;
            // Each entry of a candidate list is counted as one possible weight item.
            s.revCandidateWeightItems += count;
            if (directOwner) {
                ++s.revCandidateMeshChildListOwnerIds;
                s.revCandidateWeightOwnerItems += count;
                addList(m_ownerFlags[ownerFlag], count);
                addList(m_tagFlags[{tag, ownerFlag}], count);
            }
            if (nestedOwner) {
                ++s.revCandidateNestedOwnerLists;
                s.revCandidateNestedOwnerItems += count;
                addList(m_nestedTags[tag], count);
            }
            addList(m_candidateTags[tag], count);

            // Stopping here also limits the work, because fillCandidateRecord does the index
            // lookups and runs only for stored records.
            if (s.candidateWeightLists.size() >= kCandidateRecordLimit) {
                s.revCandidateMeshChildListEvidenceLimitHit = true;
            } else {
                RevCandidateMeshChildListEvidence record;
                record.listIndex = namedIndex;
                record.meshObjectId = meshId;
                record.meshEncodingDiscriminator = meshKind;
                record.meshKnown = meshKnown;
                record.tag = tag;
                record.entryCount = count;
                record.ownerId = ownerId;
                record.ownerFlag = ownerFlag;
                record.ownerKnown = directOwner || nestedOwner;
                record.nestedOwner = nestedOwner;
                fillCandidateRecord(record, entries);
                s.candidateWeightLists.push_back(std::move(record));
            }
        }

        // Separate from the candidate test above: lists with these two tags count even when they
        // are incomplete, but directOwner can be true only for a complete one.
        if (tag == 0x37 || tag == 0x34) {
            ++s.revSkinnedMeshChildLists;
            s.revSkinnedMeshChildListEntryIds += entries.size();
            s.revSkinnedMeshChildListVertices += count;
            if (directOwner) {
                ++s.revSkinnedMeshOwnerIds;
                ++s.revSkinnedMeshSkinOwnerIds;
                // A single owner id serves as both mesh owner and skin owner, so both totals grow
                // alike.
                s.revWeightMeshOwners += entries.size();
                s.revWeightSkinOwners += entries.size();
            }
            if (entries.size() == count) {
                s.revWeightVertexOwners += count;
            }
            // Runs to the declared count, so entries that could not be read still get an item,
            // just without a vertex owner.
            for (std::uint64_t k = 0; k < count; ++k) {
                // Numbered before the limit check, so the total covers all items, including those
                // not stored.
                const std::uint64_t weightIndex = s.revWeightItemCount++;
                if (s.weightItems.size() >= kWeightItemLimit) {
                    s.revWeightItemLimitHit = true;
                    continue;
                }
                RevWeightItemEvidence item;
                item.weightIndex = weightIndex;
                item.meshListIndex = namedIndex;
                item.vertexIndex = k;
                if (k < entries.size()) {
                    item.vertexOwnerId = entries[k];
                }
                if (directOwner) {
                    item.meshOwnerId = ownerId;
                    item.skinOwnerId = ownerId;
                }
                item.boneSlotIndex = 0;
                s.weightItems.push_back(std::move(item));
            }
        }
        return true;
    }

    static void addList(ListCounts& counts, std::uint64_t items) {
        ++counts.lists;
        counts.items += items;
    }

    // Fills in what the index knows about the owner and the entries. The tag, mesh and owner
    // fields of the record must be set beforehand, since they decide which chains are followed.
    void fillCandidateRecord(RevCandidateMeshChildListEvidence& record, const std::vector<std::uint64_t>& entries) {
        if (record.ownerKnown) {
            RevParentObjectEvidence owner;
            if (findCached(record.ownerId, owner)) {
                record.ownerType = owner.type;
                record.ownerName = owner.name;
                record.ownerParentId = owner.parentId;
                record.ownerTypeKnown = true;
                record.ownerParentKnown = owner.hasParent;
            }
        }
        // The sample is the leading part of the list in file order. The mesh chain test below
        // still uses the full list.
        const std::size_t sampled = static_cast<std::size_t>(std::min<std::uint64_t>(m_sampleLimit, entries.size()));
        record.entryOwnerIds.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(sampled));

        if (record.meshKnown) {
            // All or nothing: above the limit no entry is tested and the flag is set, so zero
            // counts there don't mean that no entry is linked.
            if (entries.size() > m_fullLimit) {
                record.entryMeshChainLimitHit = true;
            } else {
                for (const std::uint64_t entry : entries) {
                    if (entry == 0) {
                        continue;
                    }
                    const ChainResult& chain = resolveEntryOwnerChain(entry, record.meshObjectId);
                    ++record.entryMeshChainProbeCount;
                    record.entryMeshChainResolvedCount += chain.entryResolved ? 1 : 0;
                    record.entryMeshChainLinkedCount += chain.linked ? 1 : 0;
                }
            }
        }

        // Zero entries are listed as sentinels but use up no probes. With a probe limit of 2, the
        // sample 0, 8, 0, 9 is processed in full.
        for (std::size_t i = 0; i < record.entryOwnerIds.size() && record.entryOwnerProbeCount < m_probeLimit; ++i) {
            const std::uint64_t entry = record.entryOwnerIds[i];
            if (entry == 0) {
                ++record.entrySentinelCount;
                record.entryOwnerObjects.push_back("0/sentinel");
                continue;
            }
            bool resolved = false;
            bool linked = false;
            RevParentObjectEvidence object;
            // Following the chain to the owner also reveals whether the entry exists. Without an
            // owner there is no target, so a single lookup does and linked stays false.
            if (record.ownerKnown) {
                const ChainResult& chain = resolveEntryOwnerChain(entry, record.ownerId);
                linked = chain.linked;
                resolved = chain.entryResolved;
                object = chain.entryObject;
            } else {
                resolved = findCached(entry, object);
            }
            ++record.entryOwnerProbeCount;
            record.entryOwnerResolvedCount += resolved ? 1 : 0;
            record.entryOwnerLinkedCount += linked ? 1 : 0;
            if (record.meshKnown) {
                ++record.entryMeshBoundedCount;
                // Counts direct children of the mesh only, whereas entryMeshChainLinkedCount also
                // accepts links through intermediate parents.
                if (resolved && object.hasParent && object.parentId == record.meshObjectId) {
                    ++record.entryMeshLinkedCount;
                }
            }
            record.entryOwnerObjects.push_back(std::to_string(entry) + objectSuffix(resolved, object));
        }
    }

    void followAnyMeshChains() {
        std::set<std::uint64_t> knownMeshes;
        for (const RevCandidateMeshChildListEvidence& record : m_summary.candidateWeightLists) {
            // Mesh ids are gathered from all stored records before any chain is followed, so an
            // entry may link to a mesh that belongs to a different list.
            if (record.meshKnown && record.meshObjectId != 0) {
                knownMeshes.insert(record.meshObjectId);
            }
        }
        if (knownMeshes.empty()) {
            return;
        }
        // The set of known Meshes is fixed for the call, so the entry id alone keys the memo.
        std::map<std::uint64_t, std::pair<bool, bool>> memo;
        for (RevCandidateMeshChildListEvidence& record : m_summary.candidateWeightLists) {
            // Compares the stored sample, not the full entry list, with the limit. Other records
            // are still processed.
            if (record.entryOwnerIds.size() > m_fullLimit) {
                record.entryAnyMeshChainLimitHit = true;
                continue;
            }
            for (const std::uint64_t entry : record.entryOwnerIds) {
                if (entry == 0) {
                    continue;
                }
                auto cached = memo.find(entry);
                if (cached == memo.end()) {
                    cached = memo.emplace(entry, anyMeshChain(entry, knownMeshes)).first;
                }
                ++record.entryAnyMeshChainProbeCount;
                record.entryAnyMeshChainResolvedCount += cached->second.second ? 1 : 0;
                record.entryAnyMeshChainLinkedCount += cached->second.first ? 1 : 0;
            }
        }
    }

    // (linked, resolved) of the parent chain from `entry` to any known Mesh.
    std::pair<bool, bool> anyMeshChain(std::uint64_t entry, const std::set<std::uint64_t>& knownMeshes) {
        // Same walk as resolveEntryOwnerChain but with a set of targets. An entry that is itself a
        // known mesh counts as resolved without a lookup. A loop, an unknown object, a missing
        // parent or running out of steps all end unlinked.
        bool resolved = false;
        std::set<std::uint64_t> visited;
        std::uint64_t f = entry;
        for (int k = 0; k < kChainSteps; ++k) {
            if (!visited.insert(f).second) {
                return {false, resolved};
            }
            if (knownMeshes.count(f) != 0) {
                return {true, resolved || k == 0};
            }
            RevParentObjectEvidence object;
            if (!findCached(f, object)) {
                return {false, resolved};
            }
            if (k == 0) {
                resolved = true;
            }
            if (!object.hasParent) {
                return {false, resolved};
            }
            f = object.parentId;
        }
        return {false, resolved};
    }

    // Appends to the summary in ascending key order, since the maps are sorted. It has to follow
    // the named scan, which fills them.
    void storeCandidateHistograms() {
        RevWeightProbeSummary& s = m_summary;
        for (const auto& [tag, counts] : m_candidateTags) {
            s.revCandidateMeshChildListTags.push_back({tag, counts.lists, counts.items});
        }
        for (const auto& [flag, counts] : m_ownerFlags) {
            s.revCandidateOwnerFlags.push_back({flag, counts.lists, counts.items});
        }
        for (const auto& [key, counts] : m_tagFlags) {
            s.revCandidateOwnerTagFlags.push_back({key.first, key.second, counts.lists, counts.items});
        }
        for (const auto& [tag, counts] : m_nestedTags) {
            s.revCandidateNestedOwnerTags.push_back({tag, counts.lists, counts.items});
        }
    }

    void scanHeaderOnlyLists() {
        const Bytes& bytes = m_bytes;
        const std::uint64_t size = bytes.size();
        // Each position is tried, even inside a list already accepted, and no name is asked for,
        // so a list that the named scan counted can be counted here again.
        for (std::uint64_t p = 0; p + 8 <= size; ++p) {
            if (bytes[p] != 0x6D || bytes[p + 1] > 1) {
                continue;
            }
            RevHeaderOnlyListRef list;
            std::uint64_t i = 0;
            // The list marker must follow the mesh id directly. Unlike in the named scan, the mesh
            // id is therefore known for each list kept here.
            if (!decodeUVarIntAt(bytes, p + 2, list.meshId, i) || i + 5 > size || bytes[i] != 0x06 ||
                bytes[i + 1] != 0x03) {
                continue;
            }
            std::uint64_t e = 0;
            if (!decodeUVarIntAt(bytes, i + 2, list.tag, e) || e >= size || bytes[e] == 0) {
                continue;
            }
            list.entryCount = bytes[e];
            list.entriesStart = e + 2;
            std::uint64_t start = list.entriesStart;
            std::uint64_t read = 0;
            // This pass only checks that the entries can be read. The ids are not kept, just the
            // start and the count, and readHeaderOnlyList decodes them again when needed.
            for (; read < list.entryCount; ++read) {
                std::uint64_t id = 0;
                std::uint64_t next = 0;
                if (start >= size || !decodeUVarIntAt(bytes, start, id, next) || next > size ||
                    next > p + kHeaderOnlyEntryBytes) {
                    break;
                }
                start = next + 1;
            }
            // One unreadable or too distant entry drops the whole list, whereas the named scan
            // keeps partial ones.
            if (read == list.entryCount) {
                m_headerOnly.lists.push_back(list);
            }
        }
    }

    void resolveHeaderOnlyLists() {
        RevWeightProbeSummary& s = m_summary;
        std::map<std::uint64_t, ListCounts> tags;
        for (std::size_t l = 0; l < m_headerOnly.lists.size(); ++l) {
            const RevMeshChildListEvidence list = readHeaderOnlyList(m_bytes, m_headerOnly.lists[l]);
            ++s.revUnnamedMeshChildLists;
            s.revUnnamedMeshChildListEntryIds += list.entryIds.size();
            for (std::size_t k = 0; k < list.entryIds.size(); ++k) {
                // One lookup per distinct entry: lists may repeat the same ids many times.
                const auto [it, inserted] = m_headerOnly.firstPlacement.try_emplace(list.entryIds[k]);
                RevHeaderOnlyLists::Placement& placement = it->second;
                if (inserted) {
                    // Remembers the first list and position at which the id occurs; later
                    // occurrences reuse the lookup result and leave this place unchanged.
                    placement.listIndex = l;
                    placement.position = k;
                    RevParentObjectEvidence object;
                    placement.resolved = findCached(list.entryIds[k], object);
                    placement.hasParent = object.hasParent;
                    placement.parentId = object.parentId;
                }
                // Counted per occurrence, not per distinct id. The parent is compared with the
                // mesh of the current list, so an id repeated in two lists can count as linked in
                // one and not in the other.
                if (placement.resolved) {
                    ++s.revUnnamedMeshChildListResolvedEntryIds;
                    if (placement.hasParent && placement.parentId == list.meshId) {
                        ++s.revUnnamedMeshChildListParentLinkedEntryIds;
                    }
                }
            }
            addList(tags[list.tag], list.entryIds.size());
        }
        for (const auto& [tag, counts] : tags) {
            s.revUnnamedMeshChildListTags.push_back({tag, counts.lists, counts.items});
        }

        std::string sample;
        // The sample shows at most 8 lists with 8 entries each, and ",..." marks a longer list. A
        // list may read "#0/id=7/tag=0x37/entries=2/first=8/t12/Foo/p7,9/t?/p?".
        for (std::size_t i = 0; i < m_headerOnly.lists.size() && i < 8; ++i) {
            const RevMeshChildListEvidence list = readHeaderOnlyList(m_bytes, m_headerOnly.lists[i]);
            char tagText[32];
            std::snprintf(tagText, sizeof(tagText), "%" PRIx64, list.tag);
            if (i != 0) {
                sample += ';';
            }
            sample += '#' + std::to_string(i) + "/id=" + std::to_string(list.meshId) + "/tag=0x" + tagText +
                      "/entries=" + std::to_string(list.entryIds.size()) + "/first=";
            for (std::size_t k = 0; k < list.entryIds.size() && k < 8; ++k) {
                const std::uint64_t entry = list.entryIds[k];
                RevParentObjectEvidence object;
                // Zero is shown as unresolved without asking the index.
                const bool resolved = entry != 0 && findCached(entry, object);
                sample += (k == 0 ? "" : ",") + std::to_string(entry) + objectSuffix(resolved, object);
            }
            if (list.entryIds.size() > 8) {
                sample += ",...";
            }
        }
        s.revUnnamedMeshChildListSample = sample;
    }

    // The bytes, the summary and the index are borrowed and must outlive this object.
    const Bytes& m_bytes;
    RevWeightProbeSummary& m_summary;
    RevObjectIndex& m_index;
    const std::uint64_t m_sampleLimit;
    const std::uint64_t m_probeLimit;
    const std::uint64_t m_fullLimit;
    // Keyed by entry id, then target id.
    std::map<std::pair<std::uint64_t, std::uint64_t>, ChainResult> m_chains;
    std::map<std::uint64_t, ListCounts> m_candidateTags;
    std::map<std::uint64_t, ListCounts> m_ownerFlags;
    // Keyed by tag, then owner flag, for lists with a direct owner; nested owners are counted only
    // by tag in m_nestedTags.
    std::map<std::pair<std::uint64_t, std::uint64_t>, ListCounts> m_tagFlags;
    std::map<std::uint64_t, ListCounts> m_nestedTags;
    RevHeaderOnlyLists m_headerOnly;
};

} // namespace

// Expects a reference made by scanHeaderOnlyLists over the same bytes, because the limits checked
// there are not repeated. Should an id fail to decode, the ids read up to then are returned.
RevMeshChildListEvidence readHeaderOnlyList(const Bytes& bytes, const RevHeaderOnlyListRef& list) {
    RevMeshChildListEvidence evidence;
    evidence.meshId = list.meshId;
    evidence.tag = list.tag;
    std::uint64_t start = list.entriesStart;
    for (std::uint64_t k = 0; k < list.entryCount; ++k) {
        std::uint64_t id = 0;
        std::uint64_t next = 0;
        if (!decodeUVarIntAt(bytes, start, id, next)) {
            break;
        }
        evidence.entryIds.push_back(id);
        start = next + 1;
    }
    return evidence;
}

// Takes the caller's index, so lookups can be shared with other probe steps. Counters in the
// summary are added to, not reset.
void accumulateRevMeshChildListWeightInference(const Bytes& bytes, RevWeightProbeSummary& summary,
                                               RevObjectIndex& index, std::uint64_t entryIdSampleLimit,
                                               std::uint64_t entryChainProbeLimit,
                                               std::uint64_t fullEntryChainProbeLimit) {
    MeshChildListInference inference(bytes, summary, index, entryIdSampleLimit, entryChainProbeLimit,
                                     fullEntryChainProbeLimit);
    inference.run();
}

// Builds an index for this one call; prefer the overload above when an index over the same bytes
// already exists.
void accumulateRevMeshChildListWeightInference(const Bytes& bytes, RevWeightProbeSummary& summary,
                                               std::uint64_t entryIdSampleLimit,
                                               std::uint64_t entryChainProbeLimit,
                                               std::uint64_t fullEntryChainProbeLimit) {
    RevObjectIndex index(bytes);
    accumulateRevMeshChildListWeightInference(bytes, summary, index, entryIdSampleLimit, entryChainProbeLimit,
                                              fullEntryChainProbeLimit);
}

} // namespace quorlin::rive_preview::weight_probe

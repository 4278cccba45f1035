/*
 * Turns a component shell scan into the counters, histograms and sample texts of the probe
 * summary, with RevComponentShellWork carrying intermediate sets from one stage to the next.
 * Shells are first tallied and grouped by the parent of their typed parent; those groups are then
 * compared with the Mesh child list stored under that parent's id. summarizeAllComponentShells
 * must run before the all-shell stages, and summarizeWeightShells before the typed owner lists,
 * the weight-shell texts and the candidate cross-check. The bone and candidate stages also read
 * Tendon groups and candidate lists already stored in the summary.
 */
#include "rive_preview/probes/weight/rev_weight_probe_shell_summary.hpp"

#include <algorithm>
#include <limits>

namespace quorlin::rive_preview::weight_probe {

namespace {

// Caps the object samples both when they are collected and when they are printed.
constexpr std::size_t kObjectSampleLimit = 12;
// Tested before an entry is appended, so a sample may run past this length by its last entry but
// no entry is cut in the middle.
constexpr std::size_t kSampleTextBudget = 511;

std::string nameOrQuestion(const std::string& name) {
    return name.empty() ? std::string("?") : name;
}

std::string parentOrQuestion(const RevParentObjectEvidence& object) {
    return object.hasParent ? "/p" + std::to_string(object.parentId) : std::string("/p?");
}

void addType(RevTypeHistogram& histogram, const RevParentObjectEvidence& object) {
    // A key not seen before starts at zero. An object without a name is counted under the empty
    // name, which is printed later as "?".
    ++histogram[{object.type, object.name}];
}

// Both outputs build on the values passed in. Hits {5: 1, 9: 3, 12: 2} raise maxHits to 3 and add
// 2 to ambiguous, since ids 9 and 12 have more than one header.
void maxAndAmbiguous(const std::map<std::uint64_t, std::uint64_t>& hits, std::uint64_t& maxHits,
                     std::uint64_t& ambiguous) {
    for (const auto& entry : hits) {
        maxHits = std::max(maxHits, entry.second);
        if (entry.second > 1) {
            ++ambiguous;
        }
    }
}

} // namespace

std::string componentShellTypeHistogramString(const RevTypeHistogram& histogram) {
    std::string text;
    for (const auto& [key, count] : histogram) {
        if (!text.empty()) {
            text += ',';
        }
        text += 't' + std::to_string(key.first) + '/' + nameOrQuestion(key.second) + ':' +
                std::to_string(count);
    }
    return text;
}

// Only shells with a parent are written or count towards the limit. A parent id that was not
// resolved still appears, as in "17->9/t?/p?".
std::string componentShellParentSampleString(const RevComponentShellScan& scan, std::uint64_t limit) {
    std::string text;
    std::uint64_t written = 0;
    for (const RevComponentShellObjectEvidence& shell : scan.weightObjects) {
        if (written == limit) {
            break;
        }
        if (!shell.hasParent) {
            continue;
        }
        if (written != 0) {
            text += ';';
        }
        text += std::to_string(shell.id) + "->" + std::to_string(shell.parentId);
        if (shell.parentResolved) {
            text += "/t" + std::to_string(shell.parent.type) + '/' + nameOrQuestion(shell.parent.name) +
                    parentOrQuestion(shell.parent);
        } else {
            text += "/t?/p?";
        }
        ++written;
    }
    // Compares with all weight shells, so the dots also stand for shells skipped for want of a
    // parent: three shells of which one has no parent give two entries and then ";...".
    if (written < scan.weightObjects.size()) {
        text += written == 0 ? "..." : ";...";
    }
    return text;
}

std::string componentShellObjectRefSampleString(const std::vector<RevParentObjectEvidence>& objects,
                                                std::uint64_t limit) {
    std::string text;
    std::uint64_t written = 0;
    for (const RevParentObjectEvidence& object : objects) {
        if (written == limit) {
            break;
        }
        if (written != 0) {
            text += ';';
        }
        text += std::to_string(object.id) + "/t" + std::to_string(object.type) + '/' +
                nameOrQuestion(object.name) + parentOrQuestion(object);
        ++written;
    }
    if (written < objects.size()) {
        text += ";...";
    }
    return text;
}

// Tallies the whole scan, with or without weight fields, and prepares the inputs of the next two
// stages: allOwnerMap for the owner lists and defaultShells for the parent sample.
void summarizeAllComponentShells(const RevComponentShellScan& scan, RevComponentShellWork& work,
                                 RevWeightProbeSummary& summary) {
    summary.revRawWeightComponentShellAllObjects = scan.objects.size();
    summary.revRawWeightComponentShellObjects = scan.weightObjects.size();
    // Unsigned subtraction: weightObjects must not hold more entries than objects, or the count
    // would wrap.
    summary.revRawWeightComponentShellDefaultObjects = scan.objects.size() - scan.weightObjects.size();
    for (const RevComponentShellObjectEvidence& shell : scan.objects) {
        summary.revRawWeightComponentShellValueFields += shell.hasValues ? 1 : 0;
        summary.revRawWeightComponentShellIndexFields += shell.hasIndices ? 1 : 0;
        summary.revRawWeightComponentShellBothFields += (shell.hasValues && shell.hasIndices) ? 1 : 0;
        summary.revRawWeightComponentShellInfluenceSlots += shell.influenceSlots;
        summary.revRawWeightComponentShellAllParentIds += shell.hasParent ? 1 : 0;
        summary.revRawWeightComponentShellAllResolvedParents += shell.parentResolved ? 1 : 0;
        if (shell.typedParentUnique) {
            ++summary.revRawWeightComponentShellAllUniqueTypedParents;
            addType(work.allTypedParentTypes, shell.typedParent);
            if (shell.typedParent.hasParent) {
                // Groups typed parents under their own parent's id. The set keeps a typed parent
                // once even when several shells share it, so later coverage counts are of distinct
                // parents, not shells.
                work.allOwnerMap[shell.typedParent.parentId].insert(shell.typedParent.id);
            }
        }
        if (!shell.hasWeightFields) {
            work.defaultShells.push_back(shell);
        }
    }
}

// Compares each owner's typed parents with the ids in its Mesh child list. For typed parents {5,
// 6, 7} and children {6, 7, 8, 9}, covered is 2, missing is 1 (id 5) and extra is 2 (ids 8 and 9).
void summarizeAllShellOwnerLists(RevComponentShellWork& work, RevObjectIndex& index,
                                 RevWeightProbeSummary& summary) {
    for (const auto& [owner, typedParents] : work.allOwnerMap) {
        std::set<std::uint64_t> children;
        // An owner without exactly one complete Mesh object is left out altogether; its typed
        // parents are not counted as missing.
        if (!index.meshChildListById(owner, children)) {
            continue;
        }
        ++summary.revRawWeightComponentShellAllTypedParentOwnerLists;
        std::uint64_t covered = 0;
        for (const std::uint64_t id : typedParents) {
            covered += children.count(id);
        }
        std::uint64_t extra = 0;
        for (const std::uint64_t child : children) {
            extra += typedParents.count(child) == 0 ? 1 : 0;
        }
        summary.revRawWeightComponentShellAllTypedParentOwnerListCoveredParents += covered;
        // Covered counts members of typedParents, so it cannot exceed the size and the subtraction
        // cannot wrap.
        summary.revRawWeightComponentShellAllTypedParentOwnerListMissingParents += typedParents.size() - covered;
        summary.revRawWeightComponentShellAllTypedParentOwnerListExtraRefs += extra;
    }
}

void writeAllShellTexts(const RevComponentShellWork& work, RevWeightProbeSummary& summary) {
    summary.revRawWeightComponentShellAllTypedParentTypes =
        componentShellTypeHistogramString(work.allTypedParentTypes);
    RevComponentShellScan defaults;
    // The sample writer reads weightObjects, so the default shells are placed there in a temporary
    // scan to get the same text format.
    defaults.weightObjects = work.defaultShells;
    summary.revRawWeightComponentShellDefaultParentSample =
        componentShellParentSampleString(defaults, kObjectSampleLimit);
}

// Follows two separate routes from each weight shell: the parent found by id and the unique typed
// parent. A shell may have either, both or neither, so their totals need not agree. The second
// route fills weightOwnerMap, on which the typed owner list stage and the cross-check depend.
void summarizeWeightShells(const RevComponentShellScan& scan, RevComponentShellWork& work,
                           RevObjectIndex& index, RevWeightProbeSummary& summary) {
    for (const RevComponentShellObjectEvidence& shell : scan.weightObjects) {
        if (shell.hasParent) {
            ++summary.revRawWeightComponentShellParentIds;
            // Header hits are stored once for each distinct parent id, so many shells under one
            // parent do not inflate the ambiguous id count.
            if (work.parentHeaderHits.count(shell.parentId) == 0) {
                work.parentHeaderHits[shell.parentId] = index.headerHits(shell.parentId);
            }
        }
        if (shell.parentResolved) {
            ++summary.revRawWeightComponentShellResolvedParents;
            addType(work.parentTypes, shell.parent);
            if (shell.parent.name == "Component") {
                ++summary.revRawWeightComponentShellComponentParents;
            }
            // Goes one level further up, to the parent's parent. The id is counted even when no
            // object is found for it; only the type histogram needs the object itself.
            if (shell.parent.hasParent) {
                const std::uint64_t grand = shell.parent.parentId;
                ++summary.revRawWeightComponentShellParentOwnerIds;
                work.distinctParentOwners.insert(grand);
                if (work.parentOwnerHeaderHits.count(grand) == 0) {
                    work.parentOwnerHeaderHits[grand] = index.headerHits(grand);
                }
                RevParentObjectEvidence owner;
                if (index.findParentObject(grand, owner)) {
                    addType(work.parentOwnerTypes, owner);
                }
            }
        }
        if (shell.typedParentUnique) {
            ++summary.revRawWeightComponentShellUniqueTypedParents;
            addType(work.typedParentTypes, shell.typedParent);
            if (shell.typedParent.hasParent) {
                ++summary.revRawWeightComponentShellTypedParentOwnerIds;
                work.distinctTypedParentOwners.insert(shell.typedParent.parentId);
                work.weightOwnerMap[shell.typedParent.parentId].insert(shell.typedParent.id);
            }
        }
    }
}

// Makes the same comparison as summarizeAllShellOwnerLists for the weight shells only, and also
// looks up each child to record its type. Counters are summed per owner, while the id sets in work
// are shared by all owners, so a child listed by two owners counts twice but appears once in the
// ranges.
void summarizeTypedOwnerLists(RevComponentShellWork& work, RevObjectIndex& index,
                              RevWeightProbeSummary& summary) {
    for (const auto& [owner, typedParents] : work.weightOwnerMap) {
        std::set<std::uint64_t> children;
        if (!index.meshChildListById(owner, children)) {
            continue;
        }
        ++summary.revRawWeightComponentShellTypedParentOwnerLists;
        summary.revRawWeightComponentShellTypedParentOwnerListRefs += children.size();
        std::uint64_t covered = 0;
        for (const std::uint64_t id : typedParents) {
            // Counts matching ids whether or not they resolve, so this total can be larger than
            // the number of ids in coveredParentIds.
            covered += children.count(id);
        }
        std::uint64_t extra = 0;
        for (const std::uint64_t child : children) {
            RevParentObjectEvidence object;
            const bool resolved = index.findParentObject(child, object);
            if (resolved) {
                ++summary.revRawWeightComponentShellTypedParentOwnerListResolvedRefs;
                addType(work.ownerListRefTypes, object);
            }
            if (typedParents.count(child) == 0) {
                // Extra ids are recorded before the resolved test, so the extra ranges include ids
                // with no object behind them; the type histogram and sample hold resolved ones
                // only.
                work.extraRefIds.insert(child);
                ++extra;
                if (resolved) {
                    ++summary.revRawWeightComponentShellTypedParentOwnerListResolvedExtraRefs;
                    addType(work.extraRefTypes, object);
                    // The cap applies to the sample over all owners together, so the owners with
                    // the lowest ids, visited first, fill it.
                    if (work.extraRefSample.size() < kObjectSampleLimit) {
                        work.extraRefSample.push_back(object);
                    }
                }
            } else if (resolved) {
                addType(work.coveredParentTypes, object);
                work.coveredParentIds.insert(child);
                if (work.coveredParentSample.size() < kObjectSampleLimit) {
                    work.coveredParentSample.push_back(object);
                }
            }
        }
        summary.revRawWeightComponentShellTypedParentOwnerListCoveredParents += covered;
        summary.revRawWeightComponentShellTypedParentOwnerListMissingParents += typedParents.size() - covered;
        summary.revRawWeightComponentShellTypedParentOwnerListExtraRefs += extra;
    }
}

// Run this after summarizeWeightShells and summarizeTypedOwnerLists, because it only formats what
// they left in work. An earlier call would give empty texts and zero distinct counts.
void writeWeightShellTexts(const RevComponentShellScan& scan, const RevComponentShellWork& work,
                           RevWeightProbeSummary& summary) {
    maxAndAmbiguous(work.parentHeaderHits, summary.revRawWeightComponentShellMaxParentHeaderHits,
                    summary.revRawWeightComponentShellAmbiguousParentIds);
    maxAndAmbiguous(work.parentOwnerHeaderHits, summary.revRawWeightComponentShellMaxParentOwnerHeaderHits,
                    summary.revRawWeightComponentShellAmbiguousParentOwnerIds);
    summary.revRawWeightComponentShellDistinctParentOwnerIds = work.distinctParentOwners.size();
    summary.revRawWeightComponentShellDistinctTypedParentOwnerIds = work.distinctTypedParentOwners.size();

    summary.revRawWeightComponentShellParentTypes = componentShellTypeHistogramString(work.parentTypes);
    summary.revRawWeightComponentShellParentOwnerTypes = componentShellTypeHistogramString(work.parentOwnerTypes);
    summary.revRawWeightComponentShellTypedParentTypes = componentShellTypeHistogramString(work.typedParentTypes);
    summary.revRawWeightComponentShellTypedParentOwnerListRefTypes =
        componentShellTypeHistogramString(work.ownerListRefTypes);
    summary.revRawWeightComponentShellTypedParentOwnerListCoveredParentTypes =
        componentShellTypeHistogramString(work.coveredParentTypes);
    summary.revRawWeightComponentShellTypedParentOwnerListCoveredParentSample =
        componentShellObjectRefSampleString(work.coveredParentSample, kObjectSampleLimit);
    summary.revRawWeightComponentShellTypedParentOwnerListCoveredParentRanges =
        compactIdRangeString(work.coveredParentIds, 8);
    summary.revRawWeightComponentShellTypedParentOwnerListExtraRefTypes =
        componentShellTypeHistogramString(work.extraRefTypes);
    summary.revRawWeightComponentShellTypedParentOwnerListExtraRefSample =
        componentShellObjectRefSampleString(work.extraRefSample, kObjectSampleLimit);
    summary.revRawWeightComponentShellTypedParentOwnerListExtraRefRanges = compactIdRangeString(work.extraRefIds, 8);
    summary.revRawWeightComponentShellParentSample = componentShellParentSampleString(scan, kObjectSampleLimit);
}

namespace {

// Bone slots count from 1. With unnamed boneIds {40, 41} and slots {2, 0, 3}, the end of the entry
// reads "/slots=2,0,3/bones=41,?,?": slot 2 picks entry 1, while 0 and 3 fall outside the group.
std::string boneCandidateEntry(const RevComponentShellObjectEvidence& shell,
                               const RevTendonOrderGroupEvidence& group,
                               const std::vector<std::uint64_t>& slots) {
    std::string text = "shell=" + std::to_string(shell.id) + "/off=" + std::to_string(shell.offset);
    text += shell.hasParent ? "/p=" + std::to_string(shell.parentId) : std::string("/p=?");
    if (shell.typedParentUnique) {
        text += "/typed=" + std::to_string(shell.typedParent.id) + "/t" +
                std::to_string(shell.typedParent.type) + '/' + nameOrQuestion(shell.typedParent.name);
    } else {
        text += "/typed=?";
    }
    text += "/slots=";
    for (std::size_t i = 0; i < slots.size() && i < 4; ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(slots[i]);
    }
    if (slots.size() > 4) {
        text += ",...";
    }
    text += "/bones=";
    for (std::size_t i = 0; i < slots.size() && i < 4; ++i) {
        if (i != 0) {
            text += ',';
        }
        const std::uint64_t k = slots[i];
        if (k >= 1 && k <= group.boneIds.size()) {
            text += std::to_string(group.boneIds[k - 1]);
            // The name list is checked by its own size, since it may be shorter than the id list;
            // a missing or empty name leaves just the bone id.
            if (group.boneNames.size() >= k && !group.boneNames[k - 1].empty()) {
                text += ':' + group.boneNames[k - 1];
            }
        } else {
            text += '?';
        }
    }
    if (slots.size() > 4) {
        text += ",...";
    }
    return text;
}

} // namespace

// Assigns shells to Tendon groups by id order alone. A group claims the shells from parentId + 1
// up to, but not including, the next group's parentId. With group parents 10 and 20 and shells 11,
// 12, 19 and 21, the first group gets 11, 12 and 19 and the second gets 21; gaps between ids do
// not end a range.
void accumulateComponentShellBoneCandidates(const RevComponentShellScan& scan,
                                            RevWeightProbeSummary& summary) {
    const std::vector<RevTendonOrderGroupEvidence>& groups = summary.revTendonOrderGroups;
    if (scan.objects.empty() || groups.empty()) {
        return;
    }
    std::map<std::uint64_t, const RevComponentShellObjectEvidence*> shells;
    for (const RevComponentShellObjectEvidence& shell : scan.objects) {
        // Keeps the first shell in scan order when an id repeats. The pointers refer into
        // scan.objects, which must stay unchanged while the map is in use.
        shells.emplace(shell.id, &shell);
    }
    std::set<std::uint64_t> visited;
    std::string& sample = summary.revRawWeightComponentShellBoneCandidateSample;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const RevTendonOrderGroupEvidence& group = groups[g];
        if (group.boneIds.empty()) {
            continue;
        }
        const std::uint64_t lo = group.parentId + 1;
        // A group takes part only if a shell has the id directly after its parent; otherwise its
        // whole range is skipped, even if later ids in it are shells.
        if (shells.count(lo) == 0) {
            continue;
        }
        // The last group has no successor, so its range runs on to the highest ids. If the next
        // parent id is not above lo, the range is empty and the loop below does nothing.
        const std::uint64_t hi =
            g + 1 < groups.size() ? groups[g + 1].parentId : std::numeric_limits<std::uint64_t>::max();
        for (auto it = shells.lower_bound(lo); it != shells.end() && it->first < hi; ++it) {
            const RevComponentShellObjectEvidence& shell = *it->second;
            // Ranges can overlap when the groups are not in ascending parent order. The first
            // group to reach a shell keeps it, so its slots are not counted twice.
            if (!visited.insert(shell.id).second) {
                continue;
            }
            const std::vector<std::uint64_t> slots = packedBoneSlotIndices(shell.values, shell.indices);
            // A shell whose four weight bytes are all 0 influences nothing and is not a candidate,
            // though it stays marked as visited.
            if (slots.empty()) {
                continue;
            }
            ++summary.revRawWeightComponentShellBoneCandidateItems;
            summary.revRawWeightComponentShellBoneCandidateSlots += slots.size();
            // Only the text is limited; the counters around it go on for the remaining shells.
            if (sample.size() <= kSampleTextBudget) {
                if (!sample.empty()) {
                    sample += ';';
                }
                sample += boneCandidateEntry(shell, group, slots);
            }
            // The maximum covers unresolved slots too, which shows how far indices reach beyond
            // the group. For a group of two bones, slots {1, 2, 5} give a maximum of 5, two
            // resolved and one unresolved.
            for (const std::uint64_t k : slots) {
                summary.revRawWeightComponentShellBoneCandidateMaxSlotIndex =
                    std::max(summary.revRawWeightComponentShellBoneCandidateMaxSlotIndex, k);
                if (k != 0 && k <= group.boneIds.size()) {
                    ++summary.revRawWeightComponentShellBoneCandidateResolvedSlots;
                } else {
                    ++summary.revRawWeightComponentShellBoneCandidateUnresolvedSlots;
                }
            }
        }
    }
}

// Does two checks: which candidate list owners have a Mesh child list of their own, and how many
// candidate entry owners appear among the extra references of the weight shells. It needs
// candidateWeightLists in the summary and weightOwnerMap from summarizeWeightShells.
void crossCheckCandidateOwners(const RevComponentShellWork& work, RevObjectIndex& index,
                               RevWeightProbeSummary& summary) {
    std::set<std::uint64_t> seenOwners;
    std::string sample;
    for (const RevCandidateMeshChildListEvidence& list : summary.candidateWeightLists) {
        // The order of the tests matters: an unknown or zero owner is rejected before the insert,
        // so it does not enter seenOwners. Several lists with one owner are handled once.
        if (!list.ownerKnown || list.ownerId == 0 || !seenOwners.insert(list.ownerId).second) {
            continue;
        }
        std::set<std::uint64_t> children;
        if (!index.meshChildListById(list.ownerId, children)) {
            continue;
        }
        ++summary.revCandidateOwnerType109Lists;
        summary.revCandidateOwnerType109ListRefs += children.size();
        if (sample.size() <= kSampleTextBudget) {
            if (!sample.empty()) {
                sample += ';';
            }
            sample += "owner=" + std::to_string(list.ownerId) + "/refs=" + std::to_string(children.size()) +
                      "/first=";
            std::size_t written = 0;
            // The set yields ascending ids, so "first" means the eight lowest. A ninth child adds
            // ",..." and ends the entry, while the refs figure still gives the full size.
            for (const std::uint64_t child : children) {
                if (written == 8) {
                    sample += ",...";
                    break;
                }
                sample += (written == 0 ? "" : ",") + std::to_string(child);
                ++written;
            }
        }
    }
    summary.revCandidateOwnerType109ListSample = sample;

    // Gathers the distinct entry owner ids of all candidate lists; 0 is left out as it names no
    // owner here.
    std::set<std::uint64_t> sampledEntries;
    for (const RevCandidateMeshChildListEvidence& list : summary.candidateWeightLists) {
        for (const std::uint64_t id : list.entryOwnerIds) {
            if (id != 0) {
                sampledEntries.insert(id);
            }
        }
    }
    std::set<std::uint64_t> extraRefs;
    for (const auto& [owner, typedParents] : work.weightOwnerMap) {
        std::set<std::uint64_t> children;
        if (!index.meshChildListById(owner, children)) {
            continue;
        }
        for (const std::uint64_t child : children) {
            // An id extra for one owner stays in the set even if it is a typed parent under
            // another owner, because each list is compared only with its own group.
            if (typedParents.count(child) == 0) {
                extraRefs.insert(child);
            }
        }
    }
    std::uint64_t extraHits = 0;
    for (const std::uint64_t id : sampledEntries) {
        // Both sides are sets, so each shared id adds exactly 1. Sampled entries {3, 8, 9} against
        // extra references {8, 9, 12} give 2 hits and leave 1 missing.
        extraHits += extraRefs.count(id);
    }
    summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntries = sampledEntries.size();
    summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs += extraHits;
    // Subtracts the stored counter, not extraHits, so the result is right only if that counter was
    // zero before this call; run it once per summary.
    summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryMissingExtraRefs =
        sampledEntries.size() - summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs;
}

} // namespace quorlin::rive_preview::weight_probe

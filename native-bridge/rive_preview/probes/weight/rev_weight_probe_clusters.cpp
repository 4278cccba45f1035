/*
 * Judges each cluster of weight fields by its surroundings: a component name or shell header
 * before it, further field keys after it, and the geometry key pairs that mark the legacy layout.
 * The counts go into the shared summary, while the sample text shows the same tests for the first
 * few clusters. Paired clusters feed the sample and the classification; single-key clusters and
 * the raw hit lists feed the decode counts. The functions add to counters without resetting them,
 * so a second run on the same summary would count twice.
 */
#include "rive_preview/probes/weight/rev_weight_probe_clusters.hpp"

#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <vector>

namespace quorlin::rive_preview::weight_probe {

namespace {

// xy is set by the adjacent keys 110, 111 and uv by 112, 113; both can be set for one cluster.
struct PairFlags {
    bool xy = false;
    bool uv = false;
};

// Tries every adjacent 102, 103 in the key list. With stopAtFirst the result may show only one
// flag even if both pairs are present, which is enough for a yes or no but not for counting the
// pairs.
PairFlags legacyPairFlags(const std::vector<std::uint16_t>& keys, bool stopAtFirst) {
    PairFlags flags;
    const std::size_t n = keys.size();
    if (n < 2) {
        return flags;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (keys[i] != 102 || keys[i + 1] != 103) {
            continue;
        }
        // j is the second key of the pair, so pairs starting at i + 2, i + 3 or i + 4 qualify. For
        // keys 102, 103, 4, 110, 111 the pair is found at j = 4.
        for (std::size_t j = i + 3; j < std::min(i + 6, n); ++j) {
            flags.xy = flags.xy || (keys[j - 1] == 110 && keys[j] == 111);
            flags.uv = flags.uv || (keys[j - 1] == 112 && keys[j] == 113);
            if (stopAtFirst && (flags.xy || flags.uv)) {
                return flags;
            }
        }
    }
    return flags;
}

// Hits of the sorted list with cluster start <= offset < cluster end + 2.
std::uint64_t hitsInCluster(const std::vector<RevRawFieldHit>& sortedHits, const RevRawFieldHit& cluster) {
    const std::uint64_t begin = cluster.offset;
    // The bound is exclusive: offset 100, keyBytes 1 and length 10 give 112, so hits at 100 to 111
    // count. Both binary searches rely on the hits being sorted by offset.
    const std::uint64_t end = cluster.offset + cluster.keyBytes + cluster.length + 1;
    const auto byOffset = [](const RevRawFieldHit& hit, std::uint64_t offset) { return hit.offset < offset; };
    const auto first = std::lower_bound(sortedHits.begin(), sortedHits.end(), begin, byOffset);
    const auto last = std::lower_bound(first, sortedHits.end(), end, byOffset);
    return static_cast<std::uint64_t>(last - first);
}

// One shared look-behind of 48 bytes keeps the sample text and the counters in agreement on which
// clusters are named.
bool nameTest(const Bytes& bytes, const RevRawFieldHit& cluster) {
    return hasRevComponentNameBefore(bytes, cluster.offset, 48);
}

} // namespace

bool hasLegacyComponentGeometryFieldsAfter(const Bytes& bytes, const RevRawFieldHit& cluster) {
    const PairFlags flags = legacyPairFlags(consecutiveRawFieldKeysFrom(bytes, cluster.offset), true);
    return flags.xy || flags.uv;
}

std::string rawWeightClusterSampleString(const Bytes& bytes, const RevRawFieldHitLists& hits,
                                         const RevRawFieldClusterLists& clusters) {
    std::string text;
    const std::size_t count = std::min<std::size_t>(clusters.paired.size(), 12);
    for (std::size_t i = 0; i < count; ++i) {
        const RevRawFieldHit& cluster = clusters.paired[i];
        if (!text.empty()) {
            text += ';';
        }
        // Weight hits hold the value hits (key 102) and then the index hits (key 103).
        std::map<std::uint16_t, std::uint64_t> perKey;
        // An entry reads like "@120+9 keys=102x1/103x1 component=1 shell=0 relation=1 legacy=0"; a
        // key without hits is left out.
        const std::uint64_t values = hitsInCluster(hits.valueHits, cluster);
        const std::uint64_t indices = hitsInCluster(hits.indexHits, cluster);
        if (values != 0) {
            perKey[102] = values;
        }
        if (indices != 0) {
            perKey[103] = indices;
        }
        // Two 20-digit numbers, the two signs and the terminator need 43 characters, so the text
        // is not cut.
        char head[64];
        std::snprintf(head, sizeof(head), "@%" PRIu64 "+%" PRIu64, cluster.offset, cluster.length);
        text += head;
        text += " keys=";
        bool firstKey = true;
        for (const auto& [key, keyCount] : perKey) {
            text += (firstKey ? "" : "/") + std::to_string(key) + 'x' + std::to_string(keyCount);
            firstKey = false;
        }
        text += std::string(" component=") + (nameTest(bytes, cluster) ? '1' : '0');
        text += std::string(" shell=") + (hasRevComponentShellHeaderBefore(bytes, cluster.offset, 64) ? '1' : '0');
        text += std::string(" relation=") + (hasRawFieldKeyAfter(bytes, cluster) ? '1' : '0');
        // Tested here without regard to the name, so an entry can show component=0 legacy=1
        // although classifyRawWeightClusters does not count it as legacy.
        text += std::string(" legacy=") + (hasLegacyComponentGeometryFieldsAfter(bytes, cluster) ? '1' : '0');
    }
    if (clusters.paired.size() > 12) {
        text += ";...";
    }
    return text;
}

void classifyRawWeightClusters(const Bytes& bytes, const RevRawFieldClusterLists& clusters,
                               RevWeightProbeSummary& summary) {
    for (const RevRawFieldHit& cluster : clusters.paired) {
        const bool named = nameTest(bytes, cluster);
        bool legacy = false;
        // Only named clusters are tested for the legacy layout, so each named cluster adds to
        // either the legacy or the non-legacy count.
        if (named) {
            legacy = hasLegacyComponentGeometryFieldsAfter(bytes, cluster);
            ++summary.revRawWeightComponentLikeClusters;
        }
        if (hasRevComponentShellHeaderBefore(bytes, cluster.offset, 64)) {
            ++summary.revRawWeightComponentShellClusters;
        }
        if (hasRawFieldKeyAfter(bytes, cluster)) {
            ++summary.revRawWeightPostRelationFieldClusters;
        }
        if (named && !legacy) {
            ++summary.revRawWeightComponentNonLegacyClusters;
        }
        if (legacy) {
            ++summary.revRawWeightLegacyGeometryClusters;
            ++summary.revRawWeightLegacyGeometryNamedComponentClusters;
            // The keys are scanned again without the early stop, because the xy, uv and combined
            // counters need both flags. A cluster with both pairs raises all three.
            const PairFlags flags = legacyPairFlags(consecutiveRawFieldKeysFrom(bytes, cluster.offset), false);
            summary.revRawWeightLegacyGeometryXyPairClusters += flags.xy ? 1 : 0;
            summary.revRawWeightLegacyGeometryUvPairClusters += flags.uv ? 1 : 0;
            summary.revRawWeightLegacyGeometryXyuvPairClusters += (flags.xy && flags.uv) ? 1 : 0;
        }
    }
}

void countWeightFieldDecodes(const Bytes& bytes, const RevRawFieldHitLists& hits,
                             const RevRawFieldClusterLists& clusters, RevWeightProbeSummary& summary) {
    for (const RevRawFieldHit& cluster : clusters.singleKey) {
        if (!nameTest(bytes, cluster)) {
            continue;
        }
        const bool hasValue = hitsInCluster(hits.valueHits, cluster) != 0;
        const bool hasIndex = hitsInCluster(hits.indexHits, cluster) != 0;
        // A named cluster with only value hits raises neither counter.
        if (hasValue && hasIndex) {
            ++summary.revRawWeightComponentBothFieldClusters;
        } else if (hasIndex) {
            ++summary.revRawWeightComponentIndexOnlyClusters;
        }
    }
    const std::uint64_t n = bytes.size();
    const auto decodes = [&bytes](const RevRawFieldHit& hit) {
        std::uint64_t value = 0;
        // The payload starts after the key and a single length byte. A zero length fails the
        // decode and is not counted.
        return decodeUVarBytesExactly(bytes, hit.offset + hit.keyBytes + 1, hit.length, value);
    };
    for (const RevRawFieldHit& hit : hits.valueHits) {
        summary.revDecodedWeightValueFields += decodes(hit) ? 1 : 0;
    }
    for (const RevRawFieldHit& hit : hits.indexHits) {
        summary.revDecodedWeightIndexFields += decodes(hit) ? 1 : 0;
        const std::uint64_t payload = hit.offset + hit.keyBytes + 1;
        // A one-byte payload below 0x80 is a complete varint; a payload of 2 raises both short
        // counters.
        if (hit.length == 1 && payload + 1 <= n) {
            summary.revDecodedShortWeightIndexFields += bytes[payload] < 0x80 ? 1 : 0;
            summary.revDecodedShortWeightIndexTwoFields += bytes[payload] == 2 ? 1 : 0;
        }
    }
}

} // namespace quorlin::rive_preview::weight_probe

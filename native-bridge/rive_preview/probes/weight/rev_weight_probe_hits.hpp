#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_bytes.hpp"

#include <cstdint>
#include <set>
#include <vector>

// Raw field hits: positions where a field of a key of interest could start,
// and the clusters of hits that lie close together.
namespace quorlin::rive_preview::weight_probe {

// One field occurrence; a cluster is written as {span start, key 0, 1, span length}.
struct RevRawFieldHit {
    std::uint64_t offset = 0;
    std::uint16_t key = 0;
    std::uint64_t keyBytes = 0;
    std::uint64_t length = 0;
};

// The hit lists of stage one.
struct RevRawFieldHitLists {
    std::vector<RevRawFieldHit> vertexHits; // keys 24, 25, 215, 216
    std::vector<RevRawFieldHit> valueHits;  // key 102
    std::vector<RevRawFieldHit> indexHits;  // key 103
    std::vector<RevRawFieldHit> skinHits;   // keys 104..109
    std::vector<RevRawFieldHit> tendonHits; // keys 95..101
};

// The cluster lists of stage two.
struct RevRawFieldClusterLists {
    std::vector<RevRawFieldHit> vertexXy;
    std::vector<RevRawFieldHit> vertexXyUv;
    std::vector<RevRawFieldHit> skinMatrix;
    std::vector<RevRawFieldHit> skinTranslationPair;
    std::vector<RevRawFieldHit> tendonClosure;
    std::vector<RevRawFieldHit> weightHits; // value hits, then index hits
    std::vector<RevRawFieldHit> paired;
    std::vector<RevRawFieldHit> singleKey;
};

void appendRawUVarFieldHits(const Bytes& bytes, std::uint16_t key,
                            const std::set<std::uint64_t>& allowedLengths,
                            std::vector<RevRawFieldHit>& hits);

// The single-byte Skin (104..109) and Tendon (95..101) field pass.
void appendSkinAndTendonFieldHits(const Bytes& bytes, std::vector<RevRawFieldHit>& skinHits,
                                  std::vector<RevRawFieldHit>& tendonHits);

RevRawFieldHitLists collectRawFieldHits(const Bytes& bytes);

std::vector<RevRawFieldHit> clusterRawFieldHits(const std::vector<RevRawFieldHit>& hits,
                                                std::uint64_t gap,
                                                const std::set<std::uint16_t>& keys,
                                                std::uint64_t minKeys, bool requireKey95,
                                                bool countRepeats);

RevRawFieldClusterLists clusterAllRawFieldHits(const RevRawFieldHitLists& hits);

// Keys of up to 10 consecutive fields from `start` that end within 48 bytes of it.
std::vector<std::uint16_t> consecutiveRawFieldKeysFrom(const Bytes& bytes, std::uint64_t start);

// Whether a key-45 field starts shortly after the hit's end.
bool hasRawFieldKeyAfter(const Bytes& bytes, const RevRawFieldHit& hit);

} // namespace quorlin::rive_preview::weight_probe

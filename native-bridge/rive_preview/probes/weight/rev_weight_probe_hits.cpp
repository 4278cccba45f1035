/*
 * Scans a byte buffer for places where a field could start, read as a varint key, a one-byte
 * length and a payload, without knowing where real fields begin. The collecting pass fills one hit
 * list per key group. The clustering pass then merges hits that lie close together into spans and
 * keeps those with enough different keys. Hits may overlap or be chance matches, and the key
 * requirement on spans is what filters them. Two further helpers read forward from a position or a
 * hit to see which fields follow it.
 */
#include "rive_preview/probes/weight/rev_weight_probe_hits.hpp"

#include "rive/core/var_uint_codec.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace quorlin::rive_preview::weight_probe {

namespace {

// Reads the bytes at pos to pos + 3 without a range check, so the caller must have shown that four
// bytes are there. Building the integer with shifts gives the same value on any host byte order,
// and memcpy moves the bits into a float without breaking aliasing rules.
float littleEndianFloatAt(const Bytes& bytes, std::uint64_t pos) {
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[pos]) |
                               (static_cast<std::uint32_t>(bytes[pos + 1]) << 8) |
                               (static_cast<std::uint32_t>(bytes[pos + 2]) << 16) |
                               (static_cast<std::uint32_t>(bytes[pos + 3]) << 24);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Rejects NaN and infinities; the bound itself is still accepted on both sides of zero.
bool plausibleFloat(float value, float bound) {
    return std::isfinite(value) && std::fabs(value) <= bound;
}

// A span under construction. end is one past the last covered byte, keys answers which keys occur,
// and keyCounts tells how often each does.
struct MutableCluster {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::set<std::uint16_t> keys;
    std::map<std::uint16_t, std::uint64_t> keyCounts;
};

} // namespace

void appendRawUVarFieldHits(const Bytes& bytes, std::uint16_t key,
                            const std::set<std::uint64_t>& allowedLengths,
                            std::vector<RevRawFieldHit>& hits) {
    const std::vector<std::uint8_t> encoded = ::rive::var_uint::encode(key);
    const std::uint64_t m = encoded.size();
    const std::uint64_t n = bytes.size();
    // A hit needs the whole key plus at least its length byte, so a buffer no longer than the key
    // can't hold one. This also covers an empty buffer.
    if (m >= n) {
        return;
    }
    // Moves one byte at a time even after a hit, because a match may be accidental and must not
    // hide a real field inside its payload.
    for (std::uint64_t i = 0; i + m < n; ++i) {
        if (bytes[i] != encoded[0] || (m > 1 && !std::equal(encoded.begin() + 1, encoded.end(),
                                                            bytes.begin() + static_cast<std::ptrdiff_t>(i + 1)))) {
            continue;
        }
        const std::uint64_t length = bytes[i + m];
        // The payload may end exactly at the end of the buffer but not run past it.
        if (allowedLengths.count(length) != 0 && i + m + 1 + length <= n) {
            hits.push_back(RevRawFieldHit{i, key, m, length});
        }
    }
}

void appendSkinAndTendonFieldHits(const Bytes& bytes, std::vector<RevRawFieldHit>& skinHits,
                                  std::vector<RevRawFieldHit>& tendonHits) {
    const std::uint64_t n = bytes.size();
    // Stopping at i + 2 < n leaves room for the key, the length and at least one payload byte.
    for (std::uint64_t i = 0; i + 2 < n; ++i) {
        const std::uint8_t k = bytes[i];
        const std::uint64_t length = bytes[i + 1];
        // Keys 102 and 103 pass this range test but match no branch below, since
        // collectRawFieldHits searches for them separately. Unlike that search, this one drops
        // empty payloads.
        if (k < 95 || k > 109 || length == 0 || i + 2 + length > n) {
            continue;
        }
        if (k >= 104) {
            // Float fields have no marker of their own, so exactly four bytes and a believable
            // magnitude are demanded to cut down chance matches.
            if (length == 4 && plausibleFloat(littleEndianFloatAt(bytes, i + 2), 5000.0f)) {
                skinHits.push_back(RevRawFieldHit{i, k, 1, 4});
            }
        } else if (k == 95) {
            // Key 95 is not read as a float, so its payload of 1 to 4 bytes is accepted whatever
            // it holds.
            if (length <= 4) {
                tendonHits.push_back(RevRawFieldHit{i, 95, 1, length});
            }
        } else if (k >= 96 && k <= 101 && length == 4 &&
                   plausibleFloat(littleEndianFloatAt(bytes, i + 2), 10000.0f)) {
            tendonHits.push_back(RevRawFieldHit{i, k, 1, 4});
        }
    }
}

RevRawFieldHitLists collectRawFieldHits(const Bytes& bytes) {
    static const std::set<std::uint64_t> coordinateLengths = {4, 8};
    static const std::set<std::uint64_t> weightLengths = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    RevRawFieldHitLists lists;
    // Hits are appended key by key, so vertexHits is ordered by offset only within one key.
    // Clustering sorts its own copy and does not depend on this order.
    for (const std::uint16_t key : {24, 25, 215, 216}) {
        appendRawUVarFieldHits(bytes, key, coordinateLengths, lists.vertexHits);
    }
    appendRawUVarFieldHits(bytes, 102, weightLengths, lists.valueHits);
    appendRawUVarFieldHits(bytes, 103, weightLengths, lists.indexHits);
    appendSkinAndTendonFieldHits(bytes, lists.skinHits, lists.tendonHits);
    return lists;
}

// Sorts the hits, merges them into spans, then filters the spans by key. Hits whose key is not in
// `keys` still take part in the merging, so they can bridge a gap or lengthen a span without
// counting towards minKeys.
std::vector<RevRawFieldHit> clusterRawFieldHits(const std::vector<RevRawFieldHit>& hits,
                                                std::uint64_t gap,
                                                const std::set<std::uint16_t>& keys,
                                                std::uint64_t minKeys, bool requireKey95,
                                                bool countRepeats) {
    std::vector<RevRawFieldHit> clusters;
    if (hits.empty()) {
        return clusters;
    }
    std::vector<RevRawFieldHit> sorted = hits;
    std::sort(sorted.begin(), sorted.end(), [](const RevRawFieldHit& a, const RevRawFieldHit& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.key < b.key;
    });

    std::vector<MutableCluster> spans;
    for (const RevRawFieldHit& hit : sorted) {
        // The extra 1 is the length byte. A hit at 100 with a one-byte key and length 4 ends at
        // 106; with a gap of 16, a next hit at 122 still joins and one at 123 opens a new span.
        const std::uint64_t end = hit.offset + hit.keyBytes + hit.length + 1;
        if (!spans.empty() && hit.offset <= spans.back().end + gap) {
            MutableCluster& span = spans.back();
            // A hit can lie inside the payload of an earlier one and end before it, so the end
            // must never move back.
            span.end = std::max(span.end, end);
            span.keys.insert(hit.key);
            ++span.keyCounts[hit.key];
        } else {
            MutableCluster span;
            span.begin = hit.offset;
            span.end = end;
            span.keys.insert(hit.key);
            span.keyCounts[hit.key] = 1;
            spans.push_back(std::move(span));
        }
    }

    for (const MutableCluster& span : spans) {
        std::uint64_t distinct = 0;
        std::uint64_t repeats = 1;
        for (const std::uint16_t key : keys) {
            if (span.keys.count(key) != 0) {
                ++distinct;
                if (countRepeats) {
                    // The most frequent key sets how often the span is emitted. With key 96 seen
                    // three times and 97 twice, repeats is 3 and three identical clusters are
                    // written, so the list size estimates the number of objects in the span.
                    repeats = std::max(repeats, span.keyCounts.at(key));
                }
            }
        }
        // Key 95 is tested apart from `keys` because it is mandatory where requested but must not
        // help to reach minKeys.
        if (distinct < minKeys || (requireKey95 && span.keys.count(95) == 0)) {
            continue;
        }
        for (std::uint64_t r = 0; r < repeats; ++r) {
            clusters.push_back(RevRawFieldHit{span.begin, 0, 1, span.end - span.begin});
        }
    }
    return clusters;
}

RevRawFieldClusterLists clusterAllRawFieldHits(const RevRawFieldHitLists& hits) {
    static const std::set<std::uint16_t> xyKeys = {24, 25};
    static const std::set<std::uint16_t> xyuvKeys = {24, 25, 215, 216};
    static const std::set<std::uint16_t> skinKeys = {104, 105, 106, 107, 108, 109};
    static const std::set<std::uint16_t> translationKeys = {108, 109};
    static const std::set<std::uint16_t> tendonKeys = {96, 97, 98, 99, 100, 101};
    static const std::set<std::uint16_t> weightKeys = {102, 103};

    RevRawFieldClusterLists clusters;
    // For x/y, u/v and translation spans minKeys equals the size of the key set, so every key must
    // be present. The skin matrix needs only 3 of its 6 keys, and the tendon span 2 of 6 plus key
    // 95.
    clusters.vertexXy = clusterRawFieldHits(hits.vertexHits, 16, xyKeys, 2, false, false);
    clusters.vertexXyUv = clusterRawFieldHits(hits.vertexHits, 16, xyuvKeys, 4, false, false);
    clusters.skinMatrix = clusterRawFieldHits(hits.skinHits, 64, skinKeys, 3, false, false);
    clusters.skinTranslationPair = clusterRawFieldHits(hits.skinHits, 64, translationKeys, 2, false, false);
    clusters.tendonClosure = clusterRawFieldHits(hits.tendonHits, 24, tendonKeys, 2, true, true);
    clusters.weightHits = hits.valueHits;
    clusters.weightHits.insert(clusters.weightHits.end(), hits.indexHits.begin(), hits.indexHits.end());
    clusters.paired = clusterRawFieldHits(clusters.weightHits, 24, weightKeys, 2, false, false);
    // With a minimum of one key, each span in `paired` also appears here, so the two lists must
    // not be added together.
    clusters.singleKey = clusterRawFieldHits(clusters.weightHits, 24, weightKeys, 1, false, false);
    return clusters;
}

std::vector<std::uint16_t> consecutiveRawFieldKeysFrom(const Bytes& bytes, std::uint64_t start) {
    std::vector<std::uint16_t> keys;
    const std::uint64_t n = bytes.size();
    // Clamping to the buffer also bounds the reads below, since q has to stay under this limit
    // before bytes[q] is touched.
    const std::uint64_t window = std::min(start + 48, n);
    if (start >= window) {
        return keys;
    }
    std::uint64_t p = start;
    while (p < window && keys.size() < 10) {
        std::uint64_t key = 0;
        std::uint64_t q = 0;
        if (!decodeUVarIntAt(bytes, p, key, q) || key > 65535 || q >= window) {
            break;
        }
        // q is the length byte, so the next field starts after it and its payload. A one-byte key
        // at 100 with length 4 gives q = 101 and p = 106. A field that crosses the window ends the
        // walk and its key is not recorded.
        p = q + 1 + bytes[q];
        if (p > window || p > n) {
            break;
        }
        keys.push_back(static_cast<std::uint16_t>(key));
    }
    return keys;
}

bool hasRawFieldKeyAfter(const Bytes& bytes, const RevRawFieldHit& hit) {
    const std::uint64_t n = bytes.size();
    const std::uint64_t start = hit.offset + hit.keyBytes + hit.length + 1;
    const std::uint64_t window = std::min(start + 48, n);
    // Tests each byte position rather than walking field by field, so key 45 is found even when
    // the bytes between don't parse. Key and length must lie within the 48 bytes, but the payload
    // may reach to the end of the buffer.
    for (std::uint64_t p = start; p + 1 < window; ++p) {
        if (bytes[p] == 0x2D && p + 2 + bytes[p + 1] <= n) {
            return true;
        }
    }
    return false;
}

} // namespace quorlin::rive_preview::weight_probe

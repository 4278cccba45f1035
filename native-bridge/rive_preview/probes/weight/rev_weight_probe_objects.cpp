/*
 * Scans raw bytes for object headers, each made of a type byte, a kind byte and a varint id, then
 * reads a parent id and a name from the bytes that follow. Two routes share the same header test
 * and field readers: a direct linear search, and an index that collects headers on the first
 * lookup and sorts them by id. The index caches answers per id, including failed ones, so the
 * bytes must stay unchanged once lookups have begun. Lookups that fail return false and leave the
 * caller's output untouched.
 */
#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"

#include "rive/core/var_uint_codec.hpp"
#include <algorithm>

namespace quorlin::rive_preview::weight_probe {

namespace {

bool isPrintable(std::uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

// A preferred name ends a parent search at once; other names serve as a fallback. Names shorter
// than "Stroke" are safe in the prefix test, since compare clamps the length and reports a
// difference.
bool nameIsPreferred(const std::string& name) {
    return name == "Path" || name == "Component" || name.compare(0, 6, "Stroke") == 0;
}

// Last start q of the Component name field with lo <= q and q + 11 <= hi, or -1.
std::int64_t lastComponentNameIn(const Bytes& bytes, std::uint64_t offset, std::uint64_t window) {
    const std::uint64_t n = bytes.size();
    // Clamped at zero because the unsigned subtraction would wrap for offsets near the start.
    const std::uint64_t lo = offset < window ? 0 : offset - window;
    const std::uint64_t hi = std::min(offset, n);
    if (lo >= n || hi < 11) {
        return -1;
    }
    const std::vector<std::uint8_t>& name = componentNameField();
    // Counts down without unsigned underflow: the decrement happens after the test, so the first
    // start tried is hi - 11. With lo = 5 and hi = 20 the body sees 9 down to 5.
    for (std::uint64_t q = hi - 11 + 1; q-- > lo;) {
        if (bytesEqualAt(bytes, q, name)) {
            return static_cast<std::int64_t>(q);
        }
    }
    return -1;
}

} // namespace

const std::vector<std::uint8_t>& componentNameField() {
    // Tag 4, length 9, then the text, the same layout that decodeRevAsciiNameFieldAfter accepts.
    // The total of 11 bytes is hard-coded in lastComponentNameIn and must change with it.
    static const std::vector<std::uint8_t> name = {0x04, 0x09, 'C', 'o', 'm', 'p', 'o', 'n', 'e', 'n', 't'};
    return name;
}

// A cheap plausibility filter: unrelated bytes can pass it too, so the parent searches also
// require a readable parent field.
bool isRevObjectHeader(std::uint8_t type, std::uint8_t kind) {
    return type >= 1 && type <= 180 && (kind <= 6 || kind == 9 || kind == 13);
}

bool decodeRevParentFieldAt(const Bytes& bytes, std::uint64_t pos, std::uint64_t limit,
                            std::uint64_t& parentId) {
    const std::uint64_t n = bytes.size();
    // Four bytes is the shortest accepted field (5, 2 and two payload bytes). Longer forms check
    // their own length again before reading further.
    if (pos + 4 > limit || pos + 4 > n) {
        return false;
    }
    const std::uint8_t first = bytes[pos];
    std::uint64_t value = 0;
    if (first == 6 || first == 7) {
        // Long form: 05 counts the five bytes after it, namely 04 00 and a three-byte varint, so
        // seven bytes must fit under both limits.
        if (bytes[pos + 1] == 5 && pos + 7 <= n && pos + 7 <= limit && bytes[pos + 2] == 4 &&
            bytes[pos + 3] == 0 && decodeUVarBytesExactly(bytes, pos + 4, 3, value)) {
            parentId = value;
            return true;
        }
        return false;
    }
    if (first == 5) {
        const std::uint64_t c = bytes[pos + 1];
        // Short form: c is the payload length, so c = 3 needs five bytes in all, one more than the
        // check at the top guarantees.
        if ((c == 2 || c == 3) && pos + c + 2 <= n && pos + c + 2 <= limit &&
            decodeFlaggedUVarBytesExactly(bytes, pos + 2, c, value)) {
            parentId = value;
            return true;
        }
    }
    return false;
}

std::string decodeRevAsciiNameFieldAfter(const Bytes& bytes, std::uint64_t pos) {
    const std::uint64_t limit = std::min<std::uint64_t>(pos + 180, bytes.size());
    // Tries every offset and takes the first field that fits. A rejected candidate advances the
    // scan by one byte, so a valid field may start inside it. An empty result means no name was
    // found.
    for (std::uint64_t k = pos; k + 2 <= limit; ++k) {
        if (bytes[k] != 4) {
            continue;
        }
        const std::uint64_t c = bytes[k + 1];
        if (c < 1 || c > 48 || k + 2 + c > limit) {
            continue;
        }
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(k + 2);
        const auto end = begin + static_cast<std::ptrdiff_t>(c);
        if (std::all_of(begin, end, isPrintable)) {
            return std::string(begin, end);
        }
    }
    return std::string();
}

// p is the offset of the id and m its encoded length. Callers must ensure p >= 2 and p + m within
// the buffer, because the type is read at p - 2.
RevParentObjectEvidence readRevObjectAt(const Bytes& bytes, std::uint64_t p, std::uint64_t m,
                                        std::uint64_t id) {
    RevParentObjectEvidence candidate;
    candidate.type = bytes[p - 2];
    candidate.id = id;
    // The parent field must end within 180 bytes of the type byte. The name search below has its
    // own window starting after the id, so the two fields may come in either order.
    const std::uint64_t limit = std::min<std::uint64_t>(p + 178, bytes.size());
    for (std::uint64_t q = p + m; q + 4 <= limit; ++q) {
        std::uint64_t parentId = 0;
        if (decodeRevParentFieldAt(bytes, q, limit, parentId)) {
            candidate.parentId = parentId;
            candidate.hasParent = true;
            break;
        }
    }
    candidate.name = decodeRevAsciiNameFieldAfter(bytes, p + m);
    return candidate;
}

bool findRevParentObjectById(const Bytes& bytes, std::uint64_t id, RevParentObjectEvidence& evidence) {
    const std::vector<std::uint8_t> encoded = ::rive::var_uint::encode(id);
    const std::uint64_t m = encoded.size();
    const std::uint64_t n = bytes.size();
    if (n < m + 2) {
        return false;
    }
    bool haveFallback = false;
    RevParentObjectEvidence fallback;
    // Suppose the id has headers at 10 without a parent, at 40 with a parent and an ordinary name,
    // and at 90 with a parent and the name "Path". The one at 90 wins; without it, the one at 40
    // is returned.
    for (std::uint64_t p = 2; p + m <= n; ++p) {
        if (!isRevObjectHeader(bytes[p - 2], bytes[p - 1]) || !bytesEqualAt(bytes, p, encoded)) {
            continue;
        }
        RevParentObjectEvidence candidate = readRevObjectAt(bytes, p, m, id);
        if (!candidate.hasParent) {
            continue;
        }
        if (nameIsPreferred(candidate.name)) {
            evidence = std::move(candidate);
            return true;
        }
        if (!haveFallback) {
            fallback = std::move(candidate);
            haveFallback = true;
        }
    }
    if (haveFallback) {
        evidence = std::move(fallback);
        return true;
    }
    return false;
}

bool hasRevComponentNameBefore(const Bytes& bytes, std::uint64_t offset, std::uint64_t window) {
    return lastComponentNameIn(bytes, offset, window) >= 0;
}

bool hasRevComponentShellHeaderBefore(const Bytes& bytes, std::uint64_t offset, std::uint64_t window) {
    const std::int64_t found = lastComponentNameIn(bytes, offset, window);
    // Covers both the -1 of a failed search and a name too close to the start for the reads below.
    // Just the last name in the window is tested, but its header bytes may lie before the window.
    if (found < 14) {
        return false;
    }
    const auto q = static_cast<std::uint64_t>(found);
    return bytes[q - 14] == 0x2D && bytes[q - 13] == 0x06;
}

void RevObjectIndex::build() {
    m_built = true;
    const Bytes& bytes = m_bytes;
    const std::uint64_t n = bytes.size();
    for (std::uint64_t p = 2; p < n; ++p) {
        if (!isRevObjectHeader(bytes[p - 2], bytes[p - 1])) {
            continue;
        }
        std::uint64_t id = 0;
        std::uint64_t next = 0;
        if (!decodeUVarIntAt(bytes, p, id, next)) {
            continue;
        }
        // Only the canonical encoding of an id matches a search for that id.
        const std::vector<std::uint8_t> encoded = ::rive::var_uint::encode(id);
        // This also guarantees that p plus the length of encode(id) is the end of the stored id,
        // which the lookups rely on when they compute p + m.
        if (encoded.size() != next - p || !bytesEqualAt(bytes, p, encoded)) {
            continue;
        }
        m_headers.push_back(Header{id, p});
    }
    // Lookups need equal ids side by side with ascending positions, so that the first hit is the
    // earliest in the bytes.
    std::sort(m_headers.begin(), m_headers.end());
}

std::pair<const RevObjectIndex::Header*, const RevObjectIndex::Header*> RevObjectIndex::headers(std::uint64_t id) {
    if (!m_built) {
        build();
    }
    // Stored positions start at 2, so position 0 sorts ahead of every header with this id. An
    // absent id gives an empty range.
    const auto first = std::lower_bound(m_headers.begin(), m_headers.end(), Header{id, 0});
    auto last = first;
    while (last != m_headers.end() && last->id == id) {
        ++last;
    }
    return {m_headers.data() + (first - m_headers.begin()), m_headers.data() + (last - m_headers.begin())};
}

bool RevObjectIndex::uniqueTypedParentBefore(std::uint64_t id, std::uint64_t shellOffset,
                                             RevParentObjectEvidence& typedParent) {
    const std::uint64_t n = m_bytes.size();
    const std::uint64_t m = ::rive::var_uint::encode(id).size();
    if (n < m + 2 || shellOffset < m + 2) {
        return false;
    }
    // The cached list does not depend on shellOffset, so one entry per id serves every shell.
    auto cached = m_typedParents.find(id);
    if (cached == m_typedParents.end()) {
        TypedParents found;
        const auto range = headers(id);
        for (const Header* it = range.first; it != range.second; ++it) {
            const std::uint64_t p = it->position;
            if ((m_bytes[p - 2] != 0x6F && m_bytes[p - 2] != 0x6C) || m_bytes[p - 1] != 0x06 ||
                decodeRevAsciiNameFieldAfter(m_bytes, p + m) != "Component") {
                continue;
            }
            // Decoding the first match is enough: an answer is given just when one header precedes
            // the shell, and that is then the first. Its hasParent may still be false.
            if (found.ends.empty()) {
                found.first = readRevObjectAt(m_bytes, p, m, id);
            }
            found.ends.push_back(p + m);
        }
        cached = m_typedParents.emplace(id, std::move(found)).first;
    }
    // The headers that end by the shell are a prefix of the ascending list.
    const std::vector<std::uint64_t>& ends = cached->second.ends;
    const std::uint64_t bound = std::min(n, shellOffset);
    // With ends 40 and 90, a shell at 60 counts one and succeeds, one at 30 counts none and one at
    // 100 counts two, so both fail. An end equal to the shell offset counts as before it.
    const auto before = std::upper_bound(ends.begin(), ends.end(), bound) - ends.begin();
    if (before != 1) {
        return false;
    }
    typedParent = cached->second.first;
    return true;
}

// Counts all indexed headers with this id, whatever their type and whether or not they have a
// parent.
std::uint64_t RevObjectIndex::headerHits(std::uint64_t id) {
    const auto range = headers(id);
    return static_cast<std::uint64_t>(range.second - range.first);
}

// Applies the same selection rule as findRevParentObjectById, but visits just the indexed headers
// of the id.
bool RevObjectIndex::findParentObject(std::uint64_t id, RevParentObjectEvidence& evidence) {
    const auto cached = m_parents.find(id);
    if (cached != m_parents.end()) {
        if (cached->second.first) {
            evidence = cached->second.second;
        }
        return cached->second.first;
    }
    const std::uint64_t m = ::rive::var_uint::encode(id).size();
    bool found = false;
    bool haveFallback = false;
    RevParentObjectEvidence result;
    RevParentObjectEvidence fallback;
    const auto range = headers(id);
    for (const Header* it = range.first; it != range.second && !found; ++it) {
        RevParentObjectEvidence candidate = readRevObjectAt(m_bytes, it->position, m, id);
        if (!candidate.hasParent) {
            continue;
        }
        if (nameIsPreferred(candidate.name)) {
            result = std::move(candidate);
            found = true;
        } else if (!haveFallback) {
            fallback = std::move(candidate);
            haveFallback = true;
        }
    }
    if (!found && haveFallback) {
        result = std::move(fallback);
        found = true;
    }
    // Misses are stored as well, so asking again for an unknown id does not decode its headers
    // again.
    m_parents.emplace(id, std::make_pair(found, result));
    if (found) {
        evidence = result;
    }
    return found;
}

// Succeeds when exactly one header of type 0x6D and kind 6 has a property list that reaches its
// terminator. Two complete lists are ambiguous and count as failure, even if their children agree.
bool RevObjectIndex::meshChildListById(std::uint64_t id, std::set<std::uint64_t>& children) {
    const auto cached = m_meshLists.find(id);
    if (cached != m_meshLists.end()) {
        if (cached->second.first) {
            children = cached->second.second;
        }
        return cached->second.first;
    }
    const Bytes& bytes = m_bytes;
    const std::uint64_t n = bytes.size();
    std::uint64_t complete = 0;
    std::set<std::uint64_t> result;
    const auto range = headers(id);
    for (const Header* it = range.first; it != range.second && complete < 2; ++it) {
        const std::uint64_t p = it->position;
        if (bytes[p - 2] != 0x6D || bytes[p - 1] != 0x06) {
            continue;
        }
        std::uint64_t value = 0;
        std::uint64_t r = 0;
        // Decoded again to get r, the offset after the id where the key and value pairs begin.
        if (!decodeUVarIntAt(bytes, p, value, r)) {
            continue;
        }
        const std::uint64_t window = std::min<std::uint64_t>(r + 4096, n);
        std::set<std::uint64_t> found;
        std::uint64_t keysRead = 0;
        bool isComplete = false;
        // The window bounds where a key may start, not where its value ends. The 512 keys include
        // the terminating zero, so running out of either limit leaves the list incomplete.
        while (r < window && keysRead < 512) {
            std::uint64_t key = 0;
            std::uint64_t afterKey = 0;
            if (!decodeUVarIntAt(bytes, r, key, afterKey)) {
                break;
            }
            ++keysRead;
            if (key == 0) {
                isComplete = true;
                break;
            }
            std::uint64_t afterValue = 0;
            if (!decodeUVarIntAt(bytes, afterKey, value, afterValue)) {
                break;
            }
            // Each key is followed by one varint value, and values under key 6 are the children.
            // The set drops repeats and order: 06 05 06 09 06 05 00 gives 5 and 9.
            if (key == 6) {
                found.insert(value);
            }
            r = afterValue;
        }
        // A list that ends without children is still complete and takes part in the uniqueness
        // count.
        if (isComplete) {
            ++complete;
            if (complete == 1) {
                result = std::move(found);
            }
        }
    }
    const bool answer = complete == 1;
    if (!answer) {
        result.clear();
    }
    // The cache takes its copy before the result is moved to the caller.
    m_meshLists.emplace(id, std::make_pair(answer, result));
    if (answer) {
        children = std::move(result);
    }
    return answer;
}

} // namespace quorlin::rive_preview::weight_probe

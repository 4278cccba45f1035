#include "rive_preview/rev/rev_string_reader.hpp"

#include "rive_preview/core/byte_reader.hpp"
#include "rive_preview/core/var_uint.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace quorlin::rive_preview {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The editor's layout vocabulary, matched exactly. Built when the library
// loads and only read afterwards, so concurrent readers need no lock.
const std::set<std::string, std::less<>> kLayoutTerms = {
    "Left align", "Right align", "Center align", "Top align", "Middle align", "Bottom align", "Auto Width",
    "Auto Height", "Fixed Size", "Visible", "Hidden", "Clipped", "Ellipsis", "Wrap", "No Wrap", "Column",
    "Column Reverse", "Row", "Row Reverse", "Inherit", "None",
};

std::size_t longestTerm(const std::set<std::string, std::less<>>& terms) {
    std::size_t longest = 0;
    for (const std::string& term : terms) {
        longest = std::max(longest, term.size());
    }
    return longest;
}

// Lets the scan skip the set lookup for the many longer texts.
const std::size_t kLongestLayoutTerm = longestTerm(kLayoutTerms);

const std::array<std::string_view, 11>& bodyPartTerms() {
    static const std::array<std::string_view, 11> terms = {
        "arm", "forearm", "hand", "leg", "thigh", "shin", "foot", "ankle", "chest", "head", "body",
    };
    return terms;
}

const std::array<std::string_view, 6>& animationOrStateWords() {
    static const std::array<std::string_view, 6> words = {"idle", "run", "walk", "jump", "attack", "action"};
    return words;
}

constexpr std::string_view kBone = "bone";
constexpr std::string_view kStateMachine = "state machine";

bool isPrintable(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

// ASCII letters only, whatever locale the host process set: the texts are
// printable ASCII and a locale must not change how a name is classified.
char lowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// `lowerPrefix` is already lower case.
bool lowerStartsWith(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (lowerByte(text[i]) != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

bool lowerEquals(std::string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() && lowerStartsWith(text, lowerWord);
}

constexpr const char* kBuiltinLayoutTerm = "builtinLayoutTerm";
constexpr const char* kSignal = "signal";

const char* tierOf(std::string_view classification) {
    static const std::string_view kSignalClasses[] = {"boneName", "skeletonPartName", "stateMachineName",
                                                      "animationName", "animationOrStateName"};
    static const std::string_view kStructuralClasses[] = {"componentName", "nameOrText"};
    for (const std::string_view word : kSignalClasses) {
        if (classification == word) {
            return kSignal;
        }
    }
    for (const std::string_view word : kStructuralClasses) {
        if (classification == word) {
            return "structuralName";
        }
    }
    return "noise";
}

// The classification rules, written once over an oracle that answers whether
// the lower-cased value contains "bone", "state machine" or a body-part term;
// the public operation and the file scan answer that in different ways.
template <typename LowerContains>
const char* classifyWith(std::string_view value, LowerContains& lowerContains) {
    if (value.size() <= kLongestLayoutTerm && kLayoutTerms.count(value) != 0) {
        return kBuiltinLayoutTerm;
    }
    if (lowerContains.bone()) {
        return "boneName";
    }
    // The cheap half of the skeleton-part rule goes first: most values fail it
    // and then need no term search.
    const bool sided = startsWith(value, "L-") || startsWith(value, "R-");
    if (sided || lowerEquals(value, "chest") || lowerEquals(value, "head") || lowerEquals(value, "body")) {
        for (std::size_t term = 0; term < bodyPartTerms().size(); ++term) {
            if (lowerContains.bodyPart(term)) {
                return "skeletonPartName";
            }
        }
    }
    if (lowerContains.stateMachine()) {
        return "stateMachineName";
    }
    if (lowerStartsWith(value, "timeline")) {
        return "animationName";
    }
    for (const std::string_view word : animationOrStateWords()) {
        if (lowerEquals(value, word)) {
            return "animationOrStateName";
        }
    }
    if (startsWith(value, "Component")) {
        return "componentName";
    }
    return "nameOrText";
}

// Oracle over one lower-cased copy of a value.
class LoweredTextContains {
public:
    explicit LoweredTextContains(std::string_view value) : m_lower(value) {
        std::transform(m_lower.begin(), m_lower.end(), m_lower.begin(), lowerByte);
    }
    bool bone() const { return has(kBone); }
    bool stateMachine() const { return has(kStateMachine); }
    bool bodyPart(std::size_t term) const { return has(bodyPartTerms()[term]); }

private:
    bool has(std::string_view pattern) const { return m_lower.find(pattern) != std::string::npos; }

    std::string m_lower;
};

// Next case-insensitive occurrence of a lower-case pattern in the buffer.
// Range starts come in non-decreasing order during a scan, so the last answer
// is reused while it lies ahead and the buffer is searched once overall.
class OccurrenceCursor {
public:
    OccurrenceCursor(const Bytes& bytes, std::string_view pattern) : m_bytes(bytes), m_pattern(pattern) {}

    // Whether [begin, end) of the lowered buffer contains the pattern.
    bool containedIn(std::uint64_t begin, std::uint64_t end) {
        if (!m_found || m_position < begin) {
            if (m_exhausted) {
                return false;
            }
            m_found = search(begin);
            if (!m_found) {
                m_exhausted = true;
                return false;
            }
        }
        return m_position + m_pattern.size() <= end;
    }

private:
    bool search(std::uint64_t from) {
        const std::uint64_t n = m_bytes.size();
        const std::uint64_t m = m_pattern.size();
        for (std::uint64_t at = from; at + m <= n; ++at) {
            std::uint64_t k = 0;
            while (k < m && lowerByte(static_cast<char>(m_bytes[at + k])) == m_pattern[k]) {
                ++k;
            }
            if (k == m) {
                m_position = at;
                return true;
            }
        }
        return false;
    }

    const Bytes& m_bytes;
    std::string_view m_pattern;
    std::uint64_t m_position = 0;
    bool m_found = false;
    bool m_exhausted = false;
};

// Oracle over the scanned buffer: answers for the value at [begin, end)
// without copying or lowering it.
class BufferRangeContains {
public:
    explicit BufferRangeContains(const Bytes& bytes) : m_bone(bytes, kBone), m_stateMachine(bytes, kStateMachine) {
        m_bodyParts.reserve(bodyPartTerms().size());
        for (const std::string_view term : bodyPartTerms()) {
            m_bodyParts.emplace_back(bytes, term);
        }
    }

    void setRange(std::uint64_t begin, std::uint64_t end) {
        m_begin = begin;
        m_end = end;
    }
    bool bone() { return m_bone.containedIn(m_begin, m_end); }
    bool stateMachine() { return m_stateMachine.containedIn(m_begin, m_end); }
    bool bodyPart(std::size_t term) { return m_bodyParts[term].containedIn(m_begin, m_end); }

private:
    OccurrenceCursor m_bone;
    OccurrenceCursor m_stateMachine;
    std::vector<OccurrenceCursor> m_bodyParts;
    std::uint64_t m_begin = 0;
    std::uint64_t m_end = 0;
};

// End of the printable run that holds a position; positions come in
// non-decreasing order, so every byte is tested once per scan.
class PrintableRunCursor {
public:
    explicit PrintableRunCursor(const Bytes& bytes) : m_bytes(bytes) {}

    std::uint64_t runEnd(std::uint64_t from) {
        if (!m_valid || from > m_end) {
            m_end = from;
            while (m_end < m_bytes.size() && isPrintable(m_bytes[m_end])) {
                ++m_end;
            }
            m_valid = true;
        }
        return m_end;
    }

private:
    const Bytes& m_bytes;
    std::uint64_t m_end = 0;
    bool m_valid = false;
};

// The complete resource blocks as merged, ascending byte spans. Asking every
// block at every byte costs blocks x bytes on a file packed with RIFF
// headers; the merged spans answer the same questions with a cursor.
class CompleteBlockSpans {
public:
    explicit CompleteBlockSpans(const std::vector<RevResourceBlock>& blocks) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
        for (const RevResourceBlock& block : blocks) {
            if (!block.complete) {
                continue;
            }
            if (block.size == 0) {
                // An empty block still meets a text that runs across its offset.
                m_points.push_back(block.offset);
                continue;
            }
            const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
            const std::uint64_t end = block.size > limit - block.offset ? limit : block.offset + block.size;
            spans.emplace_back(block.offset, end);
        }
        std::sort(spans.begin(), spans.end());
        for (const auto& span : spans) {
            if (!m_spans.empty() && span.first <= m_spans.back().second) {
                m_spans.back().second = std::max(m_spans.back().second, span.second);
            } else {
                m_spans.push_back(span);
            }
        }
        std::sort(m_points.begin(), m_points.end());
    }

    // Some complete block holds position p. Positions never decrease.
    bool covers(std::uint64_t p) {
        advanceTo(p);
        return m_cursor < m_spans.size() && m_spans[m_cursor].first <= p;
    }

    // Some complete block has offset < e and p < offset + size.
    bool meets(std::uint64_t p, std::uint64_t e) {
        advanceTo(p);
        if (m_cursor < m_spans.size() && m_spans[m_cursor].first < e) {
            return true;
        }
        const auto point = std::upper_bound(m_points.begin(), m_points.end(), p);
        return point != m_points.end() && *point < e;
    }

private:
    void advanceTo(std::uint64_t p) {
        while (m_cursor < m_spans.size() && m_spans[m_cursor].second <= p) {
            ++m_cursor;
        }
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_spans;
    std::vector<std::uint64_t> m_points;
    std::size_t m_cursor = 0;
};

// Two lowercase hex digits per byte of [begin, min(end, size)).
std::string bytesToHex(const Bytes& bytes, std::uint64_t begin, std::uint64_t end) {
    static const char kDigits[] = "0123456789abcdef";
    const std::uint64_t stop = std::min<std::uint64_t>(end, bytes.size());
    std::string hex;
    if (begin >= stop) {
        return hex;
    }
    hex.reserve(std::size_t(stop - begin) * 2);
    for (std::uint64_t i = begin; i < stop; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return hex;
}

} // namespace

std::vector<RevStringHit> RevStringReader::scanAsciiStrings(const std::vector<std::uint8_t>& bytes,
                                                            std::uint64_t minLength, std::uint64_t maxCount) const {
    std::vector<RevStringHit> hits;
    const std::uint64_t n = bytes.size();
    std::uint64_t i = 0;
    while (i < n) {
        if (!isPrintable(bytes[i])) {
            ++i;
            continue;
        }
        std::uint64_t j = i + 1;
        while (j < n && isPrintable(bytes[j])) {
            ++j;
        }
        if (j - i >= minLength) {
            hits.push_back({i, std::string(reinterpret_cast<const char*>(bytes.data() + i), std::size_t(j - i))});
            // Tested only after an append: one run comes back even for a limit of 0.
            if (hits.size() >= maxCount) {
                return hits;
            }
        }
        i = j;
    }
    return hits;
}

std::vector<RevStringCandidate> RevStringReader::scanLengthPrefixedStrings(
    const std::vector<std::uint8_t>& bytes, const std::vector<RevResourceBlock>& blocks, std::uint64_t maxCount,
    std::uint64_t maxLength, bool skipLayoutTerms, bool signalOnly, Diagnostics& diagnostics) const {
    std::vector<RevStringCandidate> candidates;
    const std::uint64_t n = bytes.size();
    CompleteBlockSpans inBlocks(blocks);
    PrintableRunCursor runs(bytes);
    BufferRangeContains contains(bytes);

    // Every byte is tried as a prefix, also those inside an accepted text, so
    // candidates may overlap.
    for (std::uint64_t p = 0; p < n; ++p) {
        if (inBlocks.covers(p)) {
            continue;
        }
        const std::uint64_t length = bytes[p];
        std::uint64_t prefixLength = 0;
        if (length >= 3 && length <= 127) {
            prefixLength = 1;
        } else if (length >= 128 && maxLength >= 128 && p + 1 < n && bytes[p + 1] == 0x01) {
            // L, 0x01 is the two-byte LEB128 form of L itself.
            prefixLength = 2;
        } else {
            continue;
        }
        if (length > maxLength) {
            continue;
        }
        const std::uint64_t valueOffset = p + prefixLength;
        const std::uint64_t end = valueOffset + length;
        if (end > n || inBlocks.meets(p, end) || runs.runEnd(valueOffset) < end) {
            continue;
        }

        const std::string_view value(reinterpret_cast<const char*>(bytes.data() + valueOffset),
                                     std::size_t(length));
        contains.setRange(valueOffset, end);
        // Words stay literals until a candidate is kept: the signal-only scan
        // classifies every printable stretch of the file.
        const char* classification = classifyWith(value, contains);
        const char* tier = tierOf(classification);
        if (skipLayoutTerms && std::string_view(classification) == kBuiltinLayoutTerm) {
            continue;
        }
        if (signalOnly && std::string_view(tier) != kSignal) {
            continue;
        }

        RevStringCandidate candidate;
        candidate.offset = p;
        candidate.valueOffset = valueOffset;
        candidate.value = std::string(value);
        candidate.length = length;
        candidate.prefixHex = bytesToHex(bytes, p, valueOffset);
        candidate.propertyKeyCandidates = varintsEndingAt(bytes, p, 5, diagnostics);
        candidate.classification = classification;
        candidate.candidateTier = tier;
        candidate.contextHex = bytesToHex(bytes, p < 16 ? 0 : p - 16, end + 16);
        candidates.push_back(std::move(candidate));
        if (candidates.size() >= maxCount) {
            return candidates;
        }
    }
    return candidates;
}

std::string RevStringReader::classifyString(const std::string& value) const {
    LoweredTextContains contains(value);
    return classifyWith(value, contains);
}

std::string RevStringReader::candidateTier(const std::string& classification) const {
    return tierOf(classification);
}

std::vector<RevVarintToken> RevStringReader::varintsEndingAt(const std::vector<std::uint8_t>& bytes,
                                                             std::uint64_t end, std::uint64_t maxBack,
                                                             Diagnostics& /*diagnostics*/) const {
    std::vector<RevVarintToken> tokens;
    const std::uint64_t first = end < maxBack ? 0 : end - maxBack;
    // Every token found ends at `end`, so the one with the smallest start (the
    // longest varint) is the only one that no other token covers.
    for (std::uint64_t start = first; start < end; ++start) {
        Diagnostics discarded;
        ByteReader reader(bytes, &discarded);
        std::uint64_t value = 0;
        if (reader.seek(start) && VarUint::read(reader, value) && reader.offset() == end) {
            tokens.push_back({start, value, end - start, bytesToHex(bytes, start, end)});
            break;
        }
    }
    return tokens;
}

RevSection RevStringReader::buildAsciiSection(const std::vector<RevStringHit>& hits) const {
    RevSection section;
    section.name = "strings";
    section.title = "stringTable";
    section.level = EvidenceLevel::probeOnly;
    section.attributes["source"] = "RevStringReader.scanAsciiStrings";
    section.attributes["stringCount"] = std::to_string(hits.size());
    section.fields.reserve(hits.size());
    for (const RevStringHit& hit : hits) {
        RevFieldCandidate field;
        field.name = "string";
        field.offset = hit.offset;
        field.value = hit.text;
        field.level = EvidenceLevel::probeOnly;
        section.fields.push_back(std::move(field));
    }
    return section;
}

RevSection RevStringReader::buildCandidateSection(const std::vector<RevStringCandidate>& candidates) const {
    RevSection section;
    section.name = "length-prefixed-strings";
    section.title = "lengthPrefixedStringCandidates";
    section.level = EvidenceLevel::probeOnly;
    section.attributes["source"] = "RevStringReader.scanLengthPrefixedStrings";
    section.attributes["candidateCount"] = std::to_string(candidates.size());
    section.fields.reserve(candidates.size());
    for (const RevStringCandidate& candidate : candidates) {
        RevFieldCandidate field;
        field.name = "stringCandidate";
        field.offset = candidate.offset;
        field.value = candidate.value;
        field.level = candidate.candidateTier == "signal" ? EvidenceLevel::inferred : EvidenceLevel::probeOnly;
        field.attributes["classification"] = candidate.classification;
        field.attributes["candidateTier"] = candidate.candidateTier;
        field.attributes["byteLength"] = std::to_string(candidate.length);
        field.attributes["propertyKeyCandidateCount"] = std::to_string(candidate.propertyKeyCandidates.size());
        section.fields.push_back(std::move(field));
    }
    return section;
}

std::vector<std::string> uniqueCandidateValues(const std::vector<RevStringCandidate>& candidates,
                                               std::uint64_t limit) {
    std::vector<std::string> values;
    std::unordered_set<std::string> seen;
    for (const RevStringCandidate& candidate : candidates) {
        if (seen.insert(candidate.value).second) {
            values.push_back(candidate.value);
        }
        if (values.size() >= limit) {
            break;
        }
    }
    return values;
}

} // namespace quorlin::rive_preview

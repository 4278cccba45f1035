/*
 * Finds keyframe records in raw bytes by looking for the encoded key of each known key-frame type
 * and, close behind it, a run of length-coded fields that starts with keyedPropertyId and ends
 * with a value of a length the type allows. Each match becomes a candidate whose span runs from
 * the type key to the end of the value. CandidateRanges collects such spans and tells whether an
 * offset falls within one; it has to be sorted after the last add and before the first query. The
 * scans for records without a value share the frame reader, the candidate builder and the ranges.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_candidates.hpp"

#include "rive/core/var_uint_codec.hpp"
#include <algorithm>

namespace quorlin::rive_preview::keyframe_probe {

namespace {

// Header lengths 0 to 16 are tried, both ends included, which makes up to 17 starting positions
// per type key.
constexpr std::uint64_t kFieldSearchReach = 16;
constexpr std::uint64_t kPreferredHeader = 4;

// Weeds out chance matches by the length of the payload, not counting the field's key and length
// byte.
bool valueLengthAllowed(std::uint64_t typeKey, std::uint64_t length) {
    switch (typeKey) {
        case 30: // Double
            return length == 4 || length == 8;
        case 37: // Color
            return length >= 3 && length <= 5;
        case 50: // Id
        case 450: // Uint
            return length >= 1 && length <= 8;
        case 84: // Bool
            return length == 1;
        default: // String: any field length
            return true;
    }
}

struct Match {
    KeyFrameFields fields;
    std::uint64_t end = 0;
};

// One run of fields starting with keyedPropertyId at i, or nothing when the
// value field is missing or has a length the type does not allow.
std::optional<Match> matchFieldsAt(const Bytes& bytes, const KeyFrameTypeInfo& type, std::uint64_t i) {
    // Cheap test first: the key's first byte carries its low seven bits.
    if (i >= bytes.size() || (bytes[i] & 0x7F) != kKeyedPropertyIdKey) {
        return std::nullopt;
    }
    const auto keyedProperty = readLengthCodedField(bytes, i);
    // The masked test also lets longer keys through: C8 01 has the low bits 72 but decodes to 200,
    // so the whole key is compared here.
    if (!keyedProperty || keyedProperty->key != kKeyedPropertyIdKey) {
        return std::nullopt;
    }
    Match match;
    match.fields.offsets.record(KeyFrameField::keyedPropertyId, i);
    // Without a frame field pos stays at the end of keyedPropertyId, and the next field is looked
    // for at that same place.
    std::uint64_t pos = readFrameField(bytes, keyedProperty->valueEnd, match.fields);
    if (const auto interpolation = readLengthCodedField(bytes, pos);
        interpolation && interpolation->key == kInterpolationKey) {
        match.fields.offsets.record(KeyFrameField::interpolation, pos);
        pos = interpolation->valueEnd;
        // The interpolator only follows an interpolation field.
        if (const auto interpolator = readLengthCodedField(bytes, pos);
            interpolator && interpolator->key == kInterpolatorIdKey) {
            match.fields.offsets.record(KeyFrameField::interpolatorId, pos);
            pos = interpolator->valueEnd;
        }
    }
    // The optional fields are consumed or absent by now, so the value must start exactly at pos;
    // any other field here ends the match.
    const auto value = readLengthCodedField(bytes, pos);
    if (!value || value->key != type.valueKey || !valueLengthAllowed(type.typeKey, value->length)) {
        return std::nullopt;
    }
    match.fields.offsets.record(KeyFrameField::value, pos);
    match.fields.keyedPropertyRefHex = bytesToHex(bytes, keyedProperty->valueStart, keyedProperty->valueEnd);
    match.fields.valueHex = bytesToHex(bytes, value->valueStart, value->valueEnd);
    match.fields.valueLength = value->length;
    match.end = value->valueEnd;
    return match;
}

// Tries each header length behind the type key at t and returns at most one candidate. With runs
// at lengths 2 and 7 the one at 2 is kept; with runs at 2 and 4 the loop goes on past 2 and takes
// 4.
std::optional<LengthCodedKeyFrameCandidate> findLengthCodedKeyFrameAt(const Bytes& bytes, const BlockLocator& blocks,
                                                                      const KeyFrameTypeInfo& type, std::uint64_t t,
                                                                      std::uint64_t typeKeyLength) {
    const std::uint64_t e = t + typeKeyLength;
    // last may equal the size of the data; matchFieldsAt turns that position down before it reads
    // a byte.
    const std::uint64_t last = std::min<std::uint64_t>(e + kFieldSearchReach, bytes.size());
    std::optional<Match> first;
    for (std::uint64_t i = e; i <= last; ++i) {
        auto match = matchFieldsAt(bytes, type, i);
        if (!match) {
            continue;
        }
        // The standard 4-byte header wins over any other run.
        if (i == e + kPreferredHeader) {
            first = std::move(match);
            break;
        }
        if (!first) {
            first = std::move(match);
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return makeKeyFrameCandidate(blocks, t, type, std::move(first->fields), first->end, false);
}

} // namespace

const char* keyFrameFieldName(KeyFrameField field) {
    switch (field) {
        case KeyFrameField::keyedPropertyId:
            return "keyedPropertyId";
        case KeyFrameField::frame:
            return "frame";
        case KeyFrameField::interpolation:
            return "interpolation";
        case KeyFrameField::interpolatorId:
            return "interpolatorId";
        case KeyFrameField::value:
        default:
            return "value";
    }
}

std::vector<std::string> KeyFrameFieldOffsets::orderNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_count; ++i) {
        names.emplace_back(keyFrameFieldName(m_order[i]));
    }
    return names;
}

// Has three outcomes: no frame field gives frame 0 and returns pos unchanged, a payload such as AC
// 02 gives 300, and a payload that is not exactly one LEB128 value leaves frame empty while
// frameHex keeps the raw bytes.
std::uint64_t readFrameField(const Bytes& bytes, std::uint64_t pos, KeyFrameFields& fields) {
    const auto frame = readLengthCodedField(bytes, pos);
    if (!frame || frame->key != kFrameKey) {
        fields.frame = 0;
        fields.frameHex.clear();
        return pos;
    }
    fields.offsets.record(KeyFrameField::frame, pos);
    fields.frameHex = bytesToHex(bytes, frame->valueStart, frame->valueEnd);
    std::uint64_t value = 0;
    if (decodeUVarBytesExactly(bytes, frame->valueStart, frame->length, value)) {
        fields.frame = value;
    } else {
        fields.frame.reset();
    }
    return frame->valueEnd;
}

// The candidate keeps views of type.typeName and of the block's name, so type must be a row of the
// lasting table and not a temporary. Outside any block, blockIndex and blockName stay empty.
LengthCodedKeyFrameCandidate makeKeyFrameCandidate(const BlockLocator& blocks, std::uint64_t offset,
                                                   const KeyFrameTypeInfo& type, KeyFrameFields fields,
                                                   std::uint64_t end, bool defaultValue) {
    LengthCodedKeyFrameCandidate candidate;
    candidate.offset = offset;
    candidate.typeKey = type.typeKey;
    candidate.typeName = type.typeName;
    if (const RawAnimationBlock* block = blocks.find(offset)) {
        candidate.blockIndex = block->index;
        candidate.blockName = block->name;
    }
    candidate.fields = fields.offsets;
    candidate.keyedPropertyRefHex = std::move(fields.keyedPropertyRefHex);
    candidate.frame = fields.frame;
    candidate.frameHex = std::move(fields.frameHex);
    candidate.valueHex = std::move(fields.valueHex);
    candidate.valueLength = fields.valueLength;
    candidate.defaultValue = defaultValue;
    // The subtraction is unsigned, so an end before offset is turned into 0 instead of wrapping to
    // a huge span.
    candidate.span = end >= offset ? end - offset : 0;
    return candidate;
}

// For a candidate at 100 with type key 30, which takes one byte, a keyedPropertyId field at 105
// gives 4. The result 0 means either no header or no usable field offset.
std::uint64_t keyframeHeaderLength(const LengthCodedKeyFrameCandidate& candidate) {
    const auto at = candidate.fields.offset(KeyFrameField::keyedPropertyId);
    const std::uint64_t headerStart = candidate.offset + ::rive::var_uint::encodedLength(candidate.typeKey);
    if (!at || *at < headerStart) {
        return 0;
    }
    return *at - headerStart;
}

CandidateRanges::CandidateRanges(std::initializer_list<std::pair<std::uint64_t, std::uint64_t>> ranges)
    : m_ranges(ranges) {
    sort();
}

// Only appends, so inside() must not be called until sort() has run again.
CandidateRanges& CandidateRanges::add(const KeyFrameCandidates& list) {
    for (const auto& candidate : list) {
        m_ranges.emplace_back(candidate.offset, candidate.offset + candidate.span);
    }
    return *this;
}

CandidateRanges& CandidateRanges::add(const KeyFrameRefs& list) {
    for (const auto* candidate : list) {
        m_ranges.emplace_back(candidate->offset, candidate->offset + candidate->span);
    }
    return *this;
}

CandidateRanges& CandidateRanges::sort() {
    // Lists arrive sorted by offset, so merging the new tail is enough.
    const auto tail = m_ranges.begin() + static_cast<std::ptrdiff_t>(m_sorted);
    // The tail can be out of order when several lists were added since the last sort, and
    // inplace_merge needs both halves sorted.
    if (!std::is_sorted(tail, m_ranges.end())) {
        std::sort(tail, m_ranges.end());
    }
    std::inplace_merge(m_ranges.begin(), tail, m_ranges.end());
    m_sorted = m_ranges.size();
    return *this;
}

// Takes the range just before the first one that starts after offset. For the range 10 to 20,
// offsets 11 to 19 are inside while 10 and 20 are not. With ranges 0 to 100 and 10 to 20, offset
// 50 is not inside, because only the second one is looked at.
bool CandidateRanges::inside(std::uint64_t offset) const {
    const auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), offset,
                                     [](std::uint64_t o, const auto& range) { return o < range.first; });
    if (it == m_ranges.begin()) {
        return false;
    }
    const auto& range = *(it - 1);
    return range.first < offset && offset < range.second;
}

KeyFrameCandidates scanLengthCodedKeyFrameCandidates(const Bytes& bytes, const BlockLocator& blocks) {
    KeyFrameCandidates candidates;
    for (const auto& type : keyFrameTypes()) {
        const std::uint64_t typeKeyLength = ::rive::var_uint::encodedLength(type.typeKey);
        forEachTypeKeyOccurrence(bytes, type.typeKey, [&](std::uint64_t t) {
            if (auto candidate = findLengthCodedKeyFrameAt(bytes, blocks, type, t, typeKeyLength)) {
                candidates.push_back(std::move(*candidate));
            }
        });
    }
    // The candidates were gathered type by type, so offsets can run backwards where one type's
    // matches end and the next begin. Sorting moves elements, so pointers to them may be taken
    // only afterwards.
    const auto byOffset = [](const auto& a, const auto& b) { return a.offset < b.offset; };
    if (!std::is_sorted(candidates.begin(), candidates.end(), byOffset)) {
        std::stable_sort(candidates.begin(), candidates.end(), byOffset);
    }
    return candidates;
}

} // namespace quorlin::rive_preview::keyframe_probe

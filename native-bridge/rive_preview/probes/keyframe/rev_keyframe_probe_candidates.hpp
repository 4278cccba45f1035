#pragma once

// Keyframe candidates: a key-frame type key followed by its length-coded fields.

#include "rive_preview/probes/keyframe/rev_keyframe_probe_raw.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorlin::rive_preview::keyframe_probe {

inline constexpr std::uint64_t kKeyedPropertyIdKey = 72;
inline constexpr std::uint64_t kFrameKey = 67;
inline constexpr std::uint64_t kInterpolationKey = 68;
inline constexpr std::uint64_t kInterpolatorIdKey = 69;

// The fields a keyframe record may carry, in the order they are stored.
enum class KeyFrameField : std::uint8_t { keyedPropertyId, frame, interpolation, interpolatorId, value };

// "keyedPropertyId", "frame", "interpolation", "interpolatorId" or "value".
const char* keyFrameFieldName(KeyFrameField field);

// Offsets of the fields found, by field, and their byte order. Kept in fixed
// arrays: a scan makes one per keyframe and there may be hundreds of thousands.
class KeyFrameFieldOffsets {
public:
    void record(KeyFrameField field, std::uint64_t offset) {
        m_offsets[index(field)] = offset;
        m_present |= bit(field);
        m_order[m_count++] = field;
    }
    bool has(KeyFrameField field) const { return (m_present & bit(field)) != 0; }
    std::optional<std::uint64_t> offset(KeyFrameField field) const {
        return has(field) ? std::optional<std::uint64_t>(m_offsets[index(field)]) : std::nullopt;
    }
    bool orderIs(std::initializer_list<KeyFrameField> fields) const {
        return fields.size() == m_count && std::equal(fields.begin(), fields.end(), m_order.begin());
    }
    std::vector<std::string> orderNames() const;

private:
    static std::size_t index(KeyFrameField field) { return static_cast<std::size_t>(field); }
    static std::uint8_t bit(KeyFrameField field) { return static_cast<std::uint8_t>(1u << index(field)); }

    std::array<std::uint64_t, 5> m_offsets{};
    std::array<KeyFrameField, 5> m_order{};
    std::uint8_t m_present = 0;
    std::uint8_t m_count = 0;
};

// typeName views the key-frame type table and blockName the block list, both of
// which outlive the candidates; views keep the candidate small.
struct LengthCodedKeyFrameCandidate {
    std::uint64_t offset = 0;
    std::uint64_t typeKey = 0;
    std::string_view typeName;
    std::optional<std::uint64_t> blockIndex;
    std::optional<std::string_view> blockName;
    KeyFrameFieldOffsets fields;
    std::string keyedPropertyRefHex;
    std::optional<std::uint64_t> frame;
    std::string frameHex;
    std::string valueHex;
    std::uint64_t valueLength = 0;
    bool defaultValue = false;
    std::uint64_t span = 0;
};

using KeyFrameCandidates = std::deque<LengthCodedKeyFrameCandidate>;
// Views into candidate lists that outlive them; the later stages keep these to avoid copies.
using KeyFrameRefs = std::vector<const LengthCodedKeyFrameCandidate*>;

// The fields of one keyframe as they were found after its type key.
struct KeyFrameFields {
    KeyFrameFieldOffsets offsets;
    std::string keyedPropertyRefHex;
    std::optional<std::uint64_t> frame;
    std::string frameHex;
    std::string valueHex;
    std::uint64_t valueLength = 0;
};

LengthCodedKeyFrameCandidate makeKeyFrameCandidate(const BlockLocator& blocks, std::uint64_t offset,
                                                   const KeyFrameTypeInfo& type, KeyFrameFields fields,
                                                   std::uint64_t end, bool defaultValue);

// Reads an optional frame field (key 67) at pos into fields; returns the position after it.
// Without the field the frame is 0.
std::uint64_t readFrameField(const Bytes& bytes, std::uint64_t pos, KeyFrameFields& fields);

// Header bytes between the type key and the keyedPropertyId field.
std::uint64_t keyframeHeaderLength(const LengthCodedKeyFrameCandidate& candidate);

// (offset, offset + span) of candidates, sorted once all lists are added.
class CandidateRanges {
public:
    CandidateRanges() = default;
    CandidateRanges(std::initializer_list<std::pair<std::uint64_t, std::uint64_t>> ranges);

    CandidateRanges& add(const KeyFrameCandidates& list);
    CandidateRanges& add(const KeyFrameRefs& list);
    CandidateRanges& sort();

    // Strictly inside the last range starting at or before offset; only that range counts.
    bool inside(std::uint64_t offset) const;

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_ranges;
    std::size_t m_sorted = 0;  // m_ranges[0, m_sorted) is sorted
};

// Candidates with explicit value fields at every key-frame type-key occurrence, by offset.
KeyFrameCandidates scanLengthCodedKeyFrameCandidates(const Bytes& bytes, const BlockLocator& blocks);

} // namespace quorlin::rive_preview::keyframe_probe

#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_records.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text forms of the lists and raw property bytes in the deep inspection report.
// Each returns a new text (the empty text for an empty input); the caller
// writes it as a JSON string.
namespace kelvara::bridge::deep_inspect {

namespace rp = quorlin::rive_preview;

// "0x" + tag (at least two hex digits) + ":" + listCount + "/" + itemCount, joined by ",".
std::string meshChildListTagHistogramString(const std::vector<rp::RevMeshChildListTagHistogramEntry>& entries);
// boneSlotIndex + ":" + count, joined by ",".
std::string weightBoneSlotHistogramString(const std::vector<rp::RevWeightBoneSlotHistogramEntry>& entries);
// id + ":" + count, joined by ",".
std::string weightIdHistogramString(const std::vector<rp::RevWeightIdHistogramEntry>& entries);

// Joined by ","; a limit above 0 keeps that many values and marks more with ",...".
std::string joinUint64Values(const std::vector<std::uint64_t>& values, std::size_t limit);
std::string joinStringValues(const std::vector<std::string>& values, std::size_t limit);
std::string joinSizeValues(const std::vector<std::uint64_t>& values);

// Unsigned LEB128 values from the start of the bytes: at most 64, stopping at
// the first value that is cut short or runs past 10 bytes.
std::vector<std::uint64_t> decodeVarUintBytes(const std::vector<std::uint8_t>& bytes);

// The first 48 bytes as spaced lowercase hex pairs, " ..." when there are more.
std::string bytesHex(const std::vector<std::uint8_t>& bytes);

// A property's value as text: uint as decimal, byte payloads as their varints
// (or hex when none decode); other kinds through their raw bytes when kept.
std::string runtimePropertyValueText(const rp::RuntimeRecord& record, std::uint64_t key);

// Lowercase hex with at least `minDigits` digits.
std::string lowerHex(std::uint64_t value, int minDigits);

} // namespace kelvara::bridge::deep_inspect

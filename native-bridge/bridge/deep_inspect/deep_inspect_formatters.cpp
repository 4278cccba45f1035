/*
 * Turns lists and property bytes into short report texts. The list and histogram functions pass a
 * small formatter to joinLimited, which holds the one loop for commas and cut-off. Property values
 * are chosen by kind: byte payloads are first decoded as varints and fall back to hex, which is
 * built digit by digit in lowerHex.
 */
#include "deep_inspect/deep_inspect_formatters.hpp"

#include "rive_preview/core/var_uint.hpp"

namespace kelvara::bridge::deep_inspect {

namespace {

template <typename T, typename Format>
std::string joinLimited(const std::vector<T>& values, std::size_t limit, Format&& format) {
    // A limit of 0 means no limit. With values 1, 2, 3 a limit of 2 gives 1,2,... while a limit of
    // 3 gives 1,2,3 with no marker.
    const std::size_t shown = (limit > 0 && values.size() > limit) ? limit : values.size();
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += ',';
        text += format(values[i]);
    }
    if (shown < values.size())
        text += ",...";
    return text;
}

// One decoded value is enough to choose the decimal form. Bytes 05 80 give 5, since the unfinished
// second value ends the decoding; byte 80 alone decodes to nothing and is shown as hex.
std::string valuesText(const std::vector<std::uint8_t>& bytes) {
    const auto values = decodeVarUintBytes(bytes);
    return values.empty() ? bytesHex(bytes) : joinUint64Values(values, 0);
}

} // namespace

std::string lowerHex(std::uint64_t value, int minDigits) {
    static const char digits[] = "0123456789abcdef";
    std::string reversed;
    // The digits come out lowest first. The loop body runs once even for 0, which gives one digit,
    // and padding zeros added at the end become leading zeros after the reversal: 5 with two
    // digits goes from 50 to 05.
    do {
        reversed += digits[value & 0x0F];
        value >>= 4;
    } while (value != 0);
    while (static_cast<int>(reversed.size()) < minDigits)
        reversed += '0';
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string meshChildListTagHistogramString(const std::vector<rp::RevMeshChildListTagHistogramEntry>& entries) {
    return joinLimited(entries, 0, [](const rp::RevMeshChildListTagHistogramEntry& e) {
        // Tag 5 with 3 lists and 12 items becomes 0x05:3/12.
        return "0x" + lowerHex(e.tag, 2) + ":" + std::to_string(e.listCount) + "/" + std::to_string(e.itemCount);
    });
}

std::string weightBoneSlotHistogramString(const std::vector<rp::RevWeightBoneSlotHistogramEntry>& entries) {
    return joinLimited(entries, 0, [](const rp::RevWeightBoneSlotHistogramEntry& e) {
        return std::to_string(e.boneSlotIndex) + ":" + std::to_string(e.count);
    });
}

std::string weightIdHistogramString(const std::vector<rp::RevWeightIdHistogramEntry>& entries) {
    return joinLimited(entries, 0, [](const rp::RevWeightIdHistogramEntry& e) {
        return std::to_string(e.id) + ":" + std::to_string(e.count);
    });
}

std::string joinUint64Values(const std::vector<std::uint64_t>& values, std::size_t limit) {
    return joinLimited(values, limit, [](std::uint64_t v) { return std::to_string(v); });
}

std::string joinStringValues(const std::vector<std::string>& values, std::size_t limit) {
    return joinLimited(values, limit, [](const std::string& v) { return v; });
}

std::string joinSizeValues(const std::vector<std::uint64_t>& values) {
    return joinUint64Values(values, 0);
}

std::vector<std::uint64_t> decodeVarUintBytes(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kMaxValues = 64;
    std::vector<std::uint64_t> values;
    rp::ByteReader reader(bytes, nullptr);
    std::uint64_t value = 0;
    // The value is stored after a successful read, so a failed one adds nothing and the values
    // before it are kept.
    while (reader.remaining() > 0 && values.size() < kMaxValues && rp::VarUint::read(reader, value))
        values.push_back(value);
    return values;
}

std::string bytesHex(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kShownBytes = 48;
    std::string text;
    const std::size_t shown = bytes.size() < kShownBytes ? bytes.size() : kShownBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += ' ';
        text += lowerHex(bytes[i], 2);
    }
    // Exactly 48 bytes get no marker; 49 bytes show 48 pairs and the marker.
    if (bytes.size() > kShownBytes)
        text += " ...";
    return text;
}

std::string runtimePropertyValueText(const rp::RuntimeRecord& record, std::uint64_t key) {
    const rp::RuntimePropertyValue* value = record.property(key);
    if (value == nullptr)
        return {};
    switch (value->kind) {
    case rp::RuntimePropertyValueKind::uint:
        return std::to_string(value->uintValue);
    case rp::RuntimePropertyValueKind::string:
    case rp::RuntimePropertyValueKind::bytes:
        // The string kind is also read through bytesValue, not stringValue, so its payload is
        // shown as numbers or hex rather than as characters.
        return valuesText(value->bytesValue);
    // Kinds without a text form here depend on the raw bytes kept with the record; without them
    // the result is empty, the same as for a missing property.
    default: {
        const auto raw = record.rawProperties.find(key);
        return raw == record.rawProperties.end() ? std::string() : valuesText(raw->second);
    }
    }
}

} // namespace kelvara::bridge::deep_inspect

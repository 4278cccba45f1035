/*
 * Turns a RIVE byte stream into a flat list of records, each with its decoded properties, raw
 * bytes and ids. One routine does the reading: it skips the header, loads the ToC, then reads a
 * type key followed by key/value pairs up to a 0 key. Values carry no type of their own, so a
 * wrongly chosen kind shifts everything after it. For a rev-like stream the same routine therefore
 * runs over the body twice to count records under each field strategy, and a third time to keep
 * the better reading.
 */
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "rive_preview/core/byte_reader.hpp"
#include "rive_preview/runtime_stream/runtime_header_tools.hpp"
#include "rive_preview/runtime_stream/runtime_property_type_resolver.hpp"
#include "rive_preview/core/var_uint.hpp"

#include <set>
#include <string>

namespace quorlin::rive_preview {

namespace {

// registry asks RuntimePropertyTypeResolver for a key's kind; legacyRev asks the short table in
// legacyRevKind.
enum class FieldStrategy {
    registry = 0,
    legacyRev = 1,
};

const char* strategyText(FieldStrategy strategy) {
    return strategy == FieldStrategy::legacyRev ? "legacy-rev" : "registry";
}

using TocKinds = std::map<std::uint64_t, RuntimePropertyValueKind>;

// Type keys that are numbered as components inside an artboard.
bool isComponentTypeKey(std::uint64_t typeKey) {
    // Leaving out a type that belongs here would lower the ids of the components after it in the
    // same artboard, because number would not advance its counters. Key 1 is listed, but number
    // handles it before asking.
    static const std::set<std::uint64_t> keys = {
        1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 34, 35, 36, 38,
        39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 79, 80, 81, 82, 83, 85, 86, 87, 88, 89, 90,
        91, 92, 93, 95, 96, 97, 98, 100, 107, 108, 109, 111, 112, 121, 122, 123, 124, 127, 128, 129,
        130, 131, 134, 135, 137, 140, 144, 147, 148, 158, 159, 160, 161, 162, 163, 164, 165, 167, 407,
        409, 420, 426, 428, 432, 433, 437, 441, 442, 444, 449, 451, 452, 491, 492, 493, 494, 495, 501,
        506, 507, 508, 513, 520, 521, 522, 523, 524, 525, 533, 546, 547, 548, 559, 565, 566, 569, 570,
        571, 572, 573, 574, 575, 586, 587, 592, 599, 603, 606, 611, 612, 613, 616, 618, 619, 620, 621,
        625, 626, 627, 631, 637, 640, 644, 645, 648, 653, 668
    };
    return keys.count(typeKey) != 0;
}

std::string typeNameOf(std::uint64_t typeKey) {
    switch (typeKey) {
        case 1:
            return "Artboard";
        case 23:
            return "Backboard";
        case 25:
            return "KeyedObject";
        case 26:
            return "KeyedProperty";
        case 30:
            return "KeyFrameDouble";
        case 31:
            return "LinearAnimation";
        case 37:
            return "KeyFrameColor";
        default:
            // Types without a name here keep their key visible: 2 becomes "type2".
            return "type" + std::to_string(typeKey);
    }
}

// The short fixed table that older revision streams were written with.
RuntimePropertyValueKind legacyRevKind(std::uint64_t propertyKey, const TocKinds& tocKinds) {
    // The table wins over the ToC, and neither the registry nor the list of byte-block keys is
    // consulted. A key found in neither place is read as a uint.
    switch (propertyKey) {
        case 55:
            return RuntimePropertyValueKind::string;
        case 58:
        case 70:
            return RuntimePropertyValueKind::double_;
        case 88:
            return RuntimePropertyValueKind::color;
        case 376:
            return RuntimePropertyValueKind::bool_;
        default:
            break;
    }
    const auto it = tocKinds.find(propertyKey);
    return it != tocKinds.end() ? it->second : RuntimePropertyValueKind::uint;
}

// Consumes exactly one encoded value and fills the fields that belong to its kind. On false the
// value may be partly filled and the reader may have moved, so the caller has to stop.
bool readValue(ByteReader& reader, RuntimePropertyValueKind kind, RuntimePropertyValue& value) {
    value.kind = kind;
    switch (kind) {
        case RuntimePropertyValueKind::uint:
            return VarUint::read(reader, value.uintValue);
        case RuntimePropertyValueKind::double_: {
            float f = 0.0f;
            if (!reader.readF32Le(f)) {
                return false;
            }
            value.doubleValue = static_cast<double>(f);
            return true;
        }
        case RuntimePropertyValueKind::string:
        case RuntimePropertyValueKind::bytes: {
            std::uint64_t length = 0;
            // The length has to be read first; if that fails, readBytes is not called.
            if (!VarUint::read(reader, length) || !reader.readBytes(length, value.bytesValue)) {
                return false;
            }
            if (kind == RuntimePropertyValueKind::string) {
                // The payload stays in bytesValue too, and the text is copied byte for byte
                // without an encoding check.
                value.stringValue.assign(value.bytesValue.begin(), value.bytesValue.end());
            }
            return true;
        }
        case RuntimePropertyValueKind::color: {
            std::uint32_t color = 0;
            if (!reader.readU32Le(color)) {
                return false;
            }
            value.uintValue = color;
            return true;
        }
        case RuntimePropertyValueKind::bool_: {
            std::uint8_t byte = 0;
            if (!reader.readU8(byte)) {
                return false;
            }
            // Any non-zero byte counts as true: 5 is stored as 1, while rawProperties still holds
            // the original byte.
            value.uintValue = byte != 0 ? 1 : 0;
            return true;
        }
    }
    // Reached only by a value outside the enum, as each listed kind returns above.
    return false;
}

// Artboards and the components inside them get their ids in stream order.
struct Numbering {
    // Example with type keys 23, 1, 2, 3, 1, 2: the 23 comes before any artboard and keeps index
    // -1 and id 0. The first artboard gets index 0 and global id 0, its components runtime ids 1
    // and 2 with global ids 1 and 2. The second artboard gets index 1 and global id 3, its
    // component runtime id 1 and global id 4.
    std::int32_t artboardIndex = -1;
    std::uint64_t localCounter = 1;
    std::uint64_t globalCounter = 0;
    bool seenArtboard = false;

    void number(RuntimeRecord& record) {
        if (record.typeKey == 1) {
            ++artboardIndex;
            record.artboardIndex = artboardIndex;
            record.globalComponentId = globalCounter++;
            record.runtimeId = 0;
            record.componentId = 0;
            // Runtime ids start again at 1 in each artboard, while globalCounter runs on through
            // the whole stream.
            localCounter = 1;
            seenArtboard = true;
            return;
        }
        if (!seenArtboard) {
            record.artboardIndex = -1;
            return;
        }
        record.artboardIndex = artboardIndex;
        // Other types inside an artboard, such as 25 or 31, get its index but keep id 0 and use up
        // no number.
        if (isComponentTypeKey(record.typeKey)) {
            record.runtimeId = localCounter;
            record.componentId = localCounter;
            record.globalComponentId = globalCounter;
            ++localCounter;
            ++globalCounter;
        }
    }
};

void appendComplete(Diagnostics& diagnostics) {
    diagnostics.info("runtime_record_parser.complete",
                     "runtime record parsing completed with minimal RIVE object stream semantics");
}

// Records are held whole (about 250 bytes each, however short the record):
// an input of a few bytes per record would otherwise cost hundreds of times
// its size.
constexpr std::size_t kMaxRecords = std::size_t{1} << 20;

// Reads the stream by strategy into records, or, without records, only
// counts what it would keep (with the same diagnostics).
std::size_t parseWithStrategy(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics,
                              FieldStrategy strategy, std::vector<RuntimeRecord>* kept) {
    // The scratch list stays empty when only counting; it just gives the reference something to
    // bind to.
    std::vector<RuntimeRecord> scratch;
    std::vector<RuntimeRecord>& records = kept != nullptr ? *kept : scratch;
    std::size_t count = 0;
    ByteReader reader(bytes, &diagnostics);

    std::vector<std::uint8_t> magic;
    if (!reader.readBytes(4, magic)) {
        return count;
    }
    if (magic != std::vector<std::uint8_t>{'R', 'I', 'V', 'E'}) {
        diagnostics.error("runtime_record_parser.not_rive", "input does not start with RIVE magic");
        return count;
    }
    // Major version, minor version and file id are skipped; they do not affect how records are
    // read.
    for (int i = 0; i < 3; ++i) {
        std::uint64_t ignored = 0;
        if (!VarUint::read(reader, ignored)) {
            diagnostics.error("runtime_record_parser.bad_header", "failed to read RIVE header version/file id");
            return count;
        }
    }

    std::vector<std::uint64_t> tocKeys;
    // The key list ends at a 0 key or at the end of the input.
    while (reader.remaining() > 0) {
        std::uint64_t key = 0;
        if (!VarUint::read(reader, key)) {
            return count;
        }
        if (key == 0) {
            break;
        }
        tocKeys.push_back(key);
    }
    TocKinds tocKinds;
    // Starting at 8 forces a word to be read before the first key, and none is read when the ToC
    // is empty.
    unsigned bit = 8;
    std::uint32_t word = 0;
    for (std::uint64_t key : tocKeys) {
        // Each 32-bit word serves four keys, from its low 8 bits only. Five keys therefore take
        // two words, 8 bytes. A word of 0xE4 gives its four keys the codes 0, 1, 2, 3: uint,
        // string, double and colour.
        if (bit == 8) {
            if (!reader.readU32Le(word)) {
                return count;
            }
            bit = 0;
        }
        const auto kind = RuntimePropertyTypeResolver::fromHeaderFieldId(static_cast<std::uint8_t>((word >> bit) & 3u));
        tocKinds[key] = kind.value_or(RuntimePropertyValueKind::uint);
        bit += 2;
    }

    Numbering numbering;
    while (true) {
        if (reader.remaining() == 0) {
            appendComplete(diagnostics);
            return count;
        }
        // Tested after the end-of-input check, so a stream of exactly 1048576 records still
        // completes.
        if (count == kMaxRecords) {
            diagnostics.error("runtime_record_parser.too_many_records",
                              "runtime record stream holds more than " + std::to_string(kMaxRecords) + " records");
            return count;
        }
        RuntimeRecord record;
        record.offset = reader.offset();
        if (!VarUint::read(reader, record.typeKey)) {
            appendComplete(diagnostics);
            return count;
        }
        // A record that runs to the end of the input without its 0 key is kept.
        while (reader.remaining() > 0) {
            std::uint64_t key = 0;
            if (!VarUint::read(reader, key)) {
                // The unfinished record is dropped and not counted; the records before it stay in
                // the list.
                return count;
            }
            if (key == 0) {
                break;
            }
            // Taken after the key is read, so the raw property bytes cover only the encoded value.
            // For the string "ab" they are 02 61 62, while bytesValue holds 61 62.
            const std::uint64_t valueOffset = reader.offset();
            const RuntimePropertyValueKind kind = strategy == FieldStrategy::registry
                                                      ? RuntimePropertyTypeResolver::resolve(key, tocKinds)
                                                      : legacyRevKind(key, tocKinds);
            RuntimePropertyValue value;
            if (!readValue(reader, kind, value)) {
                diagnostics.error("runtime_record_parser.property_read_failed", "failed to read runtime property value");
                return count;
            }
            // The value is decoded even when only counting, because that is what moves the reader
            // to the next key.
            if (kept != nullptr) {
                // If a key repeats within a record, the last value replaces the earlier one in
                // both maps; rawBytes still holds both.
                record.properties[key] = std::move(value);
                record.rawProperties[key].assign(bytes.begin() + static_cast<std::ptrdiff_t>(valueOffset),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(reader.offset()));
            }
        }
        ++count;
        if (kept == nullptr) {
            continue;
        }
        // Has to run once per kept record and in stream order, since the ids come from running
        // counters.
        numbering.number(record);
        record.typeName = typeNameOf(record.typeKey);
        record.byteLength = reader.offset() - record.offset;
        // Covers the type key through the terminating 0, so the size equals byteLength, which
        // RuntimeSafetyChecker compares.
        record.rawBytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(record.offset),
                               bytes.begin() + static_cast<std::ptrdiff_t>(reader.offset()));
        records.push_back(std::move(record));
    }
}

} // namespace

std::vector<RuntimeRecord> RuntimeRecordParser::parse(const std::vector<std::uint8_t>& bytes,
                                                      Diagnostics& diagnostics) const {
    std::vector<RuntimeRecord> records;
    parseWithStrategy(bytes, diagnostics, FieldStrategy::registry, &records);
    return records;
}

// Puts the body behind a newly written RIVE header so that parseWithStrategy can read it like a
// normal file. That header gets no ToC keys, so under either strategy a key the fixed tables or
// the registry do not know is read as a uint.
RuntimeParseResult RuntimeRecordParser::parseRevLikeArtStream(const std::vector<std::uint8_t>& bytes,
                                                              Diagnostics& diagnostics) const {
    RuntimeParseResult result;
    const RuntimeHeaderTools headerTools;
    const RuntimeHeaderInfo header = headerTools.readHeader(bytes, diagnostics);
    result.isRevLikeArt = header.isRevLikeArt;
    result.bodyOffset = header.bodyOffset;
    if (!header.isRevLikeArt) {
        diagnostics.error("runtime_record_parser.not_rev_like_art", "input is not a rev-like ART runtime stream");
        return result;
    }
    // Also keeps the iterator arithmetic on bodyOffset below inside the input.
    if (header.bodyOffset >= bytes.size()) {
        diagnostics.error("runtime_record_parser.empty_rev_like_body", "rev-like ART runtime stream has no body bytes");
        return result;
    }

    Diagnostics headerDiagnostics;
    std::vector<std::uint8_t> probe =
        headerTools.writeRiveHeader(header.majorVersion, header.minorVersion, header.fileId, {}, {}, headerDiagnostics);
    diagnostics.merge(headerDiagnostics);
    // Checks the whole list: an error the caller collected earlier also ends the probe.
    if (!diagnostics.ok()) {
        return result;
    }
    // Must be taken before the body is appended, while the probe holds nothing but the header.
    const std::uint64_t syntheticHeaderSize = probe.size();
    probe.insert(probe.end(), bytes.begin() + static_cast<std::ptrdiff_t>(header.bodyOffset), bytes.end());

    // Both readings are counted first and only the one kept is held: the
    // records cost far more than their bytes.
    Diagnostics registryDiagnostics;
    const std::size_t registryCount = parseWithStrategy(probe, registryDiagnostics, FieldStrategy::registry, nullptr);
    Diagnostics legacyDiagnostics;
    const std::size_t legacyCount = parseWithStrategy(probe, legacyDiagnostics, FieldStrategy::legacyRev, nullptr);

    // A tie keeps the registry's reading.
    const bool useLegacy = legacyCount > registryCount;
    const FieldStrategy chosen = useLegacy ? FieldStrategy::legacyRev : FieldStrategy::registry;
    // Parse errors from the three passes stay in local lists; the caller learns of those in the
    // kept pass only through succeeded.
    Diagnostics chosenDiagnostics;
    // The counting pass follows the same path as the keeping pass, so this is the exact final
    // size.
    result.records.reserve(useLegacy ? legacyCount : registryCount);
    parseWithStrategy(probe, chosenDiagnostics, chosen, &result.records);

    for (RuntimeRecord& record : result.records) {
        if (record.offset >= syntheticHeaderSize) {
            // Moves offsets from the probe back to the input. With a 10-byte synthetic header and
            // a body at 24, a record at 15 becomes 15 - 10 + 24 = 29.
            record.offset = record.offset - syntheticHeaderSize + header.bodyOffset;
        }
    }
    // A reading that broke off midway still returns its records, but with succeeded false and
    // unparsedBodyOffset 0.
    result.succeeded = !result.records.empty() && chosenDiagnostics.ok();
    result.unparsedBodyOffset = result.records.empty() ? header.bodyOffset : 0;
    diagnostics.info("runtime_record_parser.rev_like_art_probe",
                     "rev-like ART runtime stream probe parsed " + std::to_string(result.records.size()) +
                         " records from body offset " + std::to_string(header.bodyOffset) + " using " +
                         strategyText(chosen) + " field strategy");
    return result;
}

} // namespace quorlin::rive_preview

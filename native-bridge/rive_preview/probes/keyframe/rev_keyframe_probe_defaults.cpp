/*
 * Finds keyframe records that carry no value, or an empty one in the case of Double, by testing a
 * keyedPropertyId field at a given header length behind each type key. Since such records offer
 * less to recognise them by, a match must refer to a keyed property that ownership has already
 * accepted, and learned header lengths must also fit that property's own header. The scans run in
 * a fixed order, and several skip offsets inside records found before them, so moving one changes
 * the results of others. Results go into DefaultKeyFrames and the counts into the summary.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_defaults.hpp"

#include "rive/core/var_uint_codec.hpp"
#include <algorithm>
#include <functional>
#include <set>

namespace quorlin::rive_preview::keyframe_probe {

namespace {

constexpr std::uint64_t kDoubleType = 30;
constexpr std::uint64_t kIdType = 50;
constexpr std::uint64_t kBoolType = 84;
constexpr std::uint64_t kStandardHeader = 4;
constexpr std::uint64_t kShortHeader = 3;
constexpr std::uint64_t kDrawTargetPropertyKey = 121;
// These two keys pick the Bool keyframes of scan F that go into the singleFieldDefaultBool and
// frameOnlyDefaultBool subsets.
constexpr std::uint64_t kSingleFieldBoolPropertyKey = 245;
constexpr std::uint64_t kFrameOnlyBoolPropertyKey = 94;

// typeKey must be in the table, since the search result is dereferenced without a test for the
// end.
const KeyFrameTypeInfo& typeRow(std::uint64_t typeKey) {
    const auto& types = keyFrameTypes();
    return *std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.typeKey == typeKey; });
}

// Types that closedCheck holds to stricter rules. Double is not among them, so a Double keyframe
// may have an interpolation field in scan A.
bool isClosedCheckType(std::uint64_t typeKey) {
    return typeKey == 50 || typeKey == 84 || typeKey == 142 || typeKey == 450;
}

void sortByOffset(KeyFrameCandidates& list) {
    const auto byOffset = [](const auto& a, const auto& b) { return a.offset < b.offset; };
    // Single-row scans walk occurrences in order and are sorted already.
    if (!std::is_sorted(list.begin(), list.end(), byOffset)) {
        std::stable_sort(list.begin(), list.end(), byOffset);
    }
}

// A scan with one fixed header length over the rows given.
KeyFrameCandidates scanFixed(const Bytes& bytes, const BlockLocator& blocks,
                             const std::vector<const KeyFrameTypeInfo*>& rows, std::uint64_t header,
                             const IdSet& allowed, const std::function<DefaultScanFlags(std::uint64_t)>& flagsFor,
                             const std::function<bool(std::uint64_t)>& skip) {
    KeyFrameCandidates found;
    if (allowed.empty()) {
        return found;  // nothing can match; spare the passes over the bytes
    }
    for (const KeyFrameTypeInfo* row : rows) {
        // The flags depend on the row alone, so they are worked out once and not at each
        // occurrence.
        const DefaultScanFlags flags = flagsFor(row->typeKey);
        forEachTypeKeyOccurrence(bytes, row->typeKey, [&](std::uint64_t o) {
            if (skip(o)) {
                return;
            }
            if (auto c = scanDefaultAt(bytes, blocks, o, *row, header, allowed, flags)) {
                found.push_back(std::move(*c));
            }
        });
    }
    // Each row is scanned over all the bytes in turn, so with several rows the offsets start over
    // at each one.
    sortByOffset(found);
    return found;
}

// A scan that tries learned header lengths in ascending order and keeps the
// first candidate whose keyed property's accepted header length fits.
// Each found candidate goes to keep(candidate), in ascending offset.
template <typename Keep>
void scanLearned(const Bytes& bytes, const BlockLocator& blocks, const KeyFrameTypeInfo& row,
                 const std::set<std::uint64_t>& headers, const IdSet& allowed, const HeaderById& acceptedHeaders,
                 const DefaultScanFlags& flags, const std::function<bool(std::uint64_t, std::uint64_t)>& fits,
                 const std::function<bool(std::uint64_t)>& skip, Keep&& keep) {
    if (allowed.empty() || headers.empty()) {
        return;
    }
    forEachTypeKeyOccurrence(bytes, row.typeKey, [&](std::uint64_t o) {
        if (skip(o)) {
            return;
        }
        // The set iterates in ascending order, so the shortest fitting header wins when several
        // would parse.
        for (std::uint64_t n : headers) {
            auto c = scanDefaultAt(bytes, blocks, o, row, n, allowed, flags);
            if (!c) {
                continue;
            }
            const auto g = acceptedHeaders.find(c->keyedPropertyRefHex);
            // The lengths in headers were learned from all accepted properties together; this test
            // ties n back to the one property this record refers to. A misfit does not end the
            // search, and the next length is tried.
            if (g != acceptedHeaders.end() && fits(n, g->second)) {
                keep(std::move(*c));
                // Stops after one candidate, so an occurrence is never kept or counted twice in
                // the same scan.
                break;
            }
        }
    });
}

IdSet keysOf(const HeaderById& map) {
    IdSet keys;
    for (const auto& entry : map) {
        keys.insert(entry.first);
    }
    return keys;
}

} // namespace

// Allows one byte of difference either way: g = 5 accepts 4, 5 and 6. The larger number is the one
// subtracted from, because the unsigned difference would wrap otherwise.
bool valueHeaderFits(std::uint64_t n, std::uint64_t g) { return (n > g ? n - g : g - n) <= 1; }

// A header may be one byte longer than the accepted one but not shorter: g = 5 accepts 5 and 6.
bool boolHeaderFits(std::uint64_t n, std::uint64_t g) { return g <= n && n <= g + 1; }

// Follows the Bool rule but turns down properties whose accepted header is 4 bytes or less,
// whatever n is.
bool idHeaderFits(std::uint64_t n, std::uint64_t g) { return g > 4 && g <= n && n <= g + 1; }

// Reads one record at one exact header length, without the search that explicit keyframes get. For
// a Double key at 100 and header length 4, the keyedPropertyId field must start at 105. Returns
// nothing as soon as a field or a flag rules the record out.
std::optional<LengthCodedKeyFrameCandidate> scanDefaultAt(const Bytes& bytes, const BlockLocator& blocks,
                                                          std::uint64_t occurrence, const KeyFrameTypeInfo& type,
                                                          std::uint64_t headerLength, const IdSet& allowed,
                                                          const DefaultScanFlags& flags) {
    const std::uint64_t typeKeyLength = ::rive::var_uint::encodedLength(type.typeKey);
    const std::uint64_t pos = occurrence + headerLength + typeKeyLength;
    if (pos >= bytes.size() || (bytes[pos] & 0x7F) != kKeyedPropertyIdKey) {
        return std::nullopt;
    }
    const auto keyedProperty = readLengthCodedField(bytes, pos);
    if (!keyedProperty || keyedProperty->key != kKeyedPropertyIdKey) {
        return std::nullopt;
    }
    KeyFrameFields fields;
    fields.keyedPropertyRefHex = bytesToHex(bytes, keyedProperty->valueStart, keyedProperty->valueEnd);
    // The reference is compared as the hex of its raw payload, so two encodings of the same number
    // count as different ids.
    if (allowed.count(fields.keyedPropertyRefHex) == 0) {
        return std::nullopt;
    }
    fields.offsets.record(KeyFrameField::keyedPropertyId, pos);
    std::uint64_t p = readFrameField(bytes, keyedProperty->valueEnd, fields);

    const auto interpolation = readLengthCodedField(bytes, p);
    const bool hasInterpolation = interpolation && interpolation->key == kInterpolationKey;
    if (hasInterpolation) {
        fields.offsets.record(KeyFrameField::interpolation, p);
        p = interpolation->valueEnd;
    } else if (flags.requireInterpolation) {
        return std::nullopt;
    }
    // Unlike explicit keyframes, an interpolator may stand without an interpolation.
    if (const auto interpolator = readLengthCodedField(bytes, p);
        interpolator && interpolator->key == kInterpolatorIdKey) {
        fields.offsets.record(KeyFrameField::interpolatorId, p);
        p = interpolator->valueEnd;
    }
    // A field with the type's value key rules the record out for every type but Double. For Double
    // it may stay if the flags permit; the Double scans below all set explicitValueMustBeEmpty, so
    // just a zero-length value gets through. A field with another key is left unread and the
    // record ends before it.
    if (const auto value = readLengthCodedField(bytes, p); value && value->key == type.valueKey) {
        if (flags.rejectExplicitValue || type.typeKey != kDoubleType ||
            (flags.explicitValueMustBeEmpty && value->length != 0)) {
            return std::nullopt;
        }
        fields.offsets.record(KeyFrameField::value, p);
        p = value->valueEnd;
    }
    if (flags.closedCheck && isClosedCheckType(type.typeKey)) {
        if (hasInterpolation) {
            return std::nullopt;
        }
        // A record of the same type right behind suggests this one was cut short.
        const std::vector<std::uint8_t> typeKeyBytes = ::rive::var_uint::encode(type.typeKey);
        // The length test comes first so that the comparison cannot run past the end of the bytes.
        if (p + typeKeyBytes.size() <= bytes.size() &&
            std::equal(typeKeyBytes.begin(), typeKeyBytes.end(), bytes.begin() + p)) {
            return std::nullopt;
        }
    }
    fields.valueHex.clear();
    fields.valueLength = 0;
    // p is the end of the last field read, so the span covers the header and an empty value field
    // if there was one.
    return makeKeyFrameCandidate(blocks, occurrence, type, std::move(fields), p, true);
}

// Runs the scans in the order A, B, C, D1, E, F, G, D2. A to C each skip offsets inside the
// explicit keyframes and the finds of the scans before them, and D1 and D2 skip everything through
// C. E to G work from the explicit keyframes again and do not take the finds of A to C into
// account.
DefaultKeyFrames scanDefaultValueKeyFrames(const Bytes& bytes, const BlockLocator& blocks,
                                           const ClosedOwnership& ownership, RevKeyFrameProbeSummary& summary) {
    DefaultKeyFrames result;
    const KeyFrameTypeInfo& doubleRow = typeRow(kDoubleType);
    const KeyFrameTypeInfo& idRow = typeRow(kIdType);
    const KeyFrameTypeInfo& boolRow = typeRow(kBoolType);
    const KeyFrameRefs& explicitKeyFrames = ownership.acceptedExplicitKeyFrames;
    const HeaderById& accepted = ownership.acceptedKeyedPropertyHeaderById;
    const IdSet acceptedIds = keysOf(accepted);

    // Sorts the ranges once and returns a test that refers to them. The ranges must outlive that
    // test and get no further entries while it is in use, which is why each stage makes its own
    // copy.
    auto insideOf = [](CandidateRanges& ranges) {
        ranges.sort();
        return [&ranges](std::uint64_t o) { return ranges.inside(o); };
    };
    // Appends without sorting, which is enough because scanLearned walks a single row in ascending
    // offset.
    auto keepIn = [](KeyFrameCandidates& list) {
        return [&list](LengthCodedKeyFrameCandidate&& c) { list.push_back(std::move(c)); };
    };
    CandidateRanges explicitRanges;
    explicitRanges.add(explicitKeyFrames);

    // A: every type, standard header, standard accepted keyed properties.
    std::vector<const KeyFrameTypeInfo*> allRows;
    for (const auto& row : keyFrameTypes()) {
        allRows.push_back(&row);
    }
    result.defaultValue = scanFixed(
        bytes, blocks, allRows, kStandardHeader, ownership.standardAcceptedKeyedPropertyIds,
        [](std::uint64_t typeKey) {
            DefaultScanFlags flags;
            flags.closedCheck = true;
            flags.explicitValueMustBeEmpty = typeKey == kDoubleType;
            return flags;
        },
        insideOf(explicitRanges));
    summary.revDefaultValueKeyFrames = result.defaultValue.size();

    // The copy is taken after scan A has sorted explicitRanges, so the sorted part carries over
    // and only the new entries need merging.
    CandidateRanges throughA = explicitRanges;
    throughA.add(result.defaultValue);

    // B: short Double keyframes with an interpolation field.
    result.closedShortDefaultValue = scanFixed(
        bytes, blocks, {&doubleRow}, kShortHeader, ownership.closedShortKeyedProperties,
        [](std::uint64_t) {
            DefaultScanFlags flags;
            flags.requireInterpolation = true;
            flags.explicitValueMustBeEmpty = true;
            return flags;
        },
        insideOf(throughA));
    summary.revClosedShortDefaultValueKeyFrames = result.closedShortDefaultValue.size();

    CandidateRanges throughB = throughA;
    throughB.add(result.closedShortDefaultValue);

    // C: short Id keyframes without any value field.
    result.closedShortDefaultId = scanFixed(
        bytes, blocks, {&idRow}, kShortHeader, ownership.closedShortKeyedProperties,
        [](std::uint64_t) {
            DefaultScanFlags flags;
            flags.rejectExplicitValue = true;
            return flags;
        },
        insideOf(throughB));

    // Learned header lengths from the accepted keyed properties' headers.
    std::set<std::uint64_t> valueHeaders;
    std::set<std::uint64_t> boolHeaders;
    std::set<std::uint64_t> idHeaders;
    // Collects the header lengths worth trying, within 4 to 8. An accepted header of 5 adds 4, 5
    // and 6 for Double, and 5 and 6 for both Bool and Id. A header of 8 adds 7 and 8 for Double
    // and just 8 for the other two, since 9 is out of range.
    for (const auto& entry : accepted) {
        const std::uint64_t g = entry.second;
        // Zero is kept as it is because g - 1 would wrap around.
        for (std::uint64_t n : {g == 0 ? g : g - 1, g, g + 1}) {
            if (n >= 4 && n <= 8) {
                valueHeaders.insert(n);
            }
        }
        // Length 4 never enters the Bool set, as scan E covers Bool keyframes with that header.
        if (g >= 5 && g <= 8) {
            boolHeaders.insert(g);
        }
        if (g >= 4 && g <= 7) {
            boolHeaders.insert(g + 1);
        }
        if (g >= 4 && g <= 8) {
            idHeaders.insert(g);
        }
        if (g >= 3 && g <= 7) {
            idHeaders.insert(g + 1);
        }
    }

    CandidateRanges throughC = throughB;
    throughC.add(result.closedShortDefaultId);
    const auto insideThroughC = insideOf(throughC);

    // D1: nonstandard default Double with interpolation (counted only).
    DefaultScanFlags interpolatedValue;
    interpolatedValue.requireInterpolation = true;
    interpolatedValue.explicitValueMustBeEmpty = true;
    // Each occurrence counted here also yields a candidate in D2, which uses the same headers and
    // skip test with looser flags.
    scanLearned(bytes, blocks, doubleRow, valueHeaders, acceptedIds, accepted, interpolatedValue, valueHeaderFits,
                insideThroughC,
                [&](LengthCodedKeyFrameCandidate&&) { ++summary.revClosedNonstandardDefaultValueKeyFrames; });

    // E: standard default Bool keyframes; only exact explicit offsets are skipped.
    std::set<std::uint64_t> explicitOffsets;
    // CandidateRanges::inside is strict and would let the start of an explicit keyframe through,
    // so the exact offsets are kept in a set of their own.
    for (const auto* c : explicitKeyFrames) {
        explicitOffsets.insert(c->offset);
    }
    DefaultScanFlags noValue;
    noValue.rejectExplicitValue = true;
    result.standardDefaultBool =
        scanFixed(bytes, blocks, {&boolRow}, kStandardHeader, ownership.standardAcceptedKeyedPropertyIds,
                  [&](std::uint64_t) { return noValue; },
                  [&](std::uint64_t o) { return explicitOffsets.count(o) != 0; });
    summary.revStandardDefaultBoolKeyFrames = result.standardDefaultBool.size();

    // Starts from explicitRanges and not from throughC, so the finds of F and G may overlap those
    // of A to C.
    CandidateRanges throughE = explicitRanges;
    throughE.add(result.standardDefaultBool);
    const auto insideExplicitOrE = insideOf(throughE);

    // F: nonstandard default Bool keyframes.
    scanLearned(bytes, blocks, boolRow, boolHeaders, acceptedIds, accepted, noValue, boolHeaderFits,
                insideExplicitOrE,
                keepIn(result.nonstandardDefaultBool));
    summary.revClosedNonstandardDefaultBoolKeyFrames = result.nonstandardDefaultBool.size();

    // G: nonstandard default Id keyframes on draw-target keyed properties.
    IdSet drawTargetIds;
    for (const auto& kp : ownership.acceptedKeyedProperties) {
        // The id must also have an accepted header, because scanLearned looks that header up to
        // judge the fit.
        if (kp.propertyKey == kDrawTargetPropertyKey && accepted.count(kp.idHex) != 0) {
            drawTargetIds.insert(kp.idHex);
        }
    }
    scanLearned(bytes, blocks, idRow, idHeaders, drawTargetIds, accepted, noValue, idHeaderFits, insideExplicitOrE,
                keepIn(result.nonstandardDefaultId));
    summary.revClosedNonstandardDefaultIdKeyFrames = result.nonstandardDefaultId.size();

    // D2: nonstandard default Double without the interpolation requirement.
    DefaultScanFlags emptyValue;
    emptyValue.explicitValueMustBeEmpty = true;
    // Skips only the ranges through C, so what E, F and G found does not hold back a Double
    // candidate here.
    scanLearned(bytes, blocks, doubleRow, valueHeaders, acceptedIds, accepted, emptyValue, valueHeaderFits,
                insideThroughC,
                keepIn(result.nonstandardDefaultValue));

    // The Bool subsets of F that join the combination.
    std::unordered_map<std::string, const RawKeyedPropertyCandidate*> acceptedById;
    for (const auto& kp : ownership.acceptedKeyedProperties) {
        // If two accepted properties share an id, the later one replaces the earlier.
        acceptedById[kp.idHex] = &kp;
    }
    // The subsets point into nonstandardDefaultBool, so that list must not be sorted or changed
    // from here on. Moving the result keeps the pointers good, but in a copy they would still
    // refer to the original's elements.
    for (const auto& c : result.nonstandardDefaultBool) {
        const auto kp = acceptedById.find(c.keyedPropertyRefHex);
        if (kp == acceptedById.end()) {
            continue;
        }
        // The order must match exactly: a record that also has a frame field fails here and is
        // tested against the frame-only shape below.
        if (c.fields.orderIs({KeyFrameField::keyedPropertyId}) &&
            kp->second->propertyKey == kSingleFieldBoolPropertyKey) {
            result.singleFieldDefaultBool.push_back(&c);
        }
        if (c.fields.orderIs({KeyFrameField::keyedPropertyId, KeyFrameField::frame}) &&
            kp->second->propertyKey == kFrameOnlyBoolPropertyKey) {
            result.frameOnlyDefaultBool.push_back(&c);
        }
    }
    summary.revClosedNonstandardSingleFieldDefaultBoolKeyFrames = result.singleFieldDefaultBool.size();
    return result;
}

} // namespace quorlin::rive_preview::keyframe_probe

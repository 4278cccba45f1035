/*
 * Turns font table bytes into x-axis kerning for a run, reading the tables in place through byte
 * offsets without building parsed structures. apply takes a script's lookups from a cache filled
 * on first use, walks the run once per lookup, and asks each lookup's subtables about each pair of
 * neighbouring glyphs until one answers. With no positioning table, the run goes through the
 * legacy table instead. Reads past the end of a table give 0, so truncated data shows up as zero
 * counts, offsets and formats. The lookup cache is the only state changed after construction, and
 * a mutex guards it.
 */
#include "text/directwrite/pair_kerning.hpp"

#include <algorithm>

namespace rive {

namespace {
constexpr uint32_t kKern = 0x6B65726E; // 'kern'
constexpr uint32_t kDefaultScript = 0x44464C54; // 'DFLT'
constexpr uint32_t kDefaultScriptLower = 0x64666C74; // 'dflt'
constexpr uint32_t kLatin = 0x6C61746E; // 'latn'
constexpr uint16_t kPairAdjustment = 2;
constexpr uint16_t kExtension = 9;
constexpr uint16_t kIgnoreMarks = 0x0008;

// The first glyph from `from` on that kerning sees (marks are passed over
// where the lookup ignores them).
size_t nextGlyph(const std::vector<bool>& marks, size_t from, bool ignoreMarks) {
    while (from < marks.size() && ignoreMarks && marks[from]) {
        ++from;
    }
    return from;
}

// Each set bit in the low byte stands for one two-byte field, so format 0x0005 gives 4 bytes and
// format 0 gives 0. Higher bits add nothing.
int valueRecordSize(uint16_t format) {
    int size = 0;
    for (uint16_t bit = 1; bit != 0x100; bit <<= 1) {
        size += (format & bit) != 0 ? 2 : 0;
    }
    return size;
}
} // namespace

// Binary search over 6-byte records whose ranges include both ends and must be sorted without
// overlap. On success range is the byte offset of the record, not its index, so callers read the
// value at range + 4; on failure it is left untouched.
bool PairKerning::findRange(size_t records, size_t count, uint16_t glyph, size_t& range) const {
    size_t lo = 0;
    size_t hi = count;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const size_t at = records + mid * 6;
        if (glyph < u16(at)) {
            hi = mid;
        } else if (glyph > u16(at + 2)) {
            lo = mid + 1;
        } else {
            range = at;
            return true;
        }
    }
    return false;
}

// Returns the glyph's position in the coverage order, or -1 when it is not covered or the format
// is unknown.
int PairKerning::coverageIndex(size_t coverage, uint16_t glyph) const {
    const uint16_t format = u16(coverage);
    const uint16_t count = u16(coverage + 2);
    if (format == 1) {
        size_t lo = 0;
        size_t hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const uint16_t g = u16(coverage + 4 + mid * 2);
            if (g == glyph) {
                return static_cast<int>(mid);
            }
            (g < glyph ? lo = mid + 1 : hi = mid);
        }
    } else if (format == 2) {
        size_t range = 0;
        if (findRange(coverage + 4, count, glyph, range)) {
            // The record's value is the index of the range's first glyph: for glyphs 10 to 14
            // starting at index 3, glyph 12 gets 3 + 2 = 5.
            return u16(range + 4) + (glyph - u16(range));
        }
    }
    return -1;
}

uint16_t PairKerning::glyphClass(size_t classDef, uint16_t glyph) const {
    const uint16_t format = u16(classDef);
    if (format == 1) {
        const uint16_t start = u16(classDef + 2);
        const uint16_t count = u16(classDef + 4);
        // With start 20 and count 5, glyph 22 reads entry 2, at classDef + 10. Glyphs outside the
        // array fall into class 0, which is a real class and not a failure.
        return glyph >= start && glyph - start < count ? u16(classDef + 6 + (glyph - start) * 2) : 0;
    }
    size_t range = 0;
    if (format == 2 && findRange(classDef + 4, u16(classDef + 2), glyph, range)) {
        return u16(range + 4);
    }
    return 0;
}

// Follows script, default language, features and lookups by offset, each relative to the table
// that holds it. An empty result means no kerning for this script.
std::vector<PairKerning::Lookup> PairKerning::kernLookups(uint32_t scriptTag) const {
    std::vector<Lookup> lookups;
    if (m_table.size() < 10 || u16(0) != 1) {
        return lookups;
    }
    const size_t scriptList = u16(4);
    const size_t featureList = u16(6);
    const size_t lookupList = u16(8);
    // The script's default language, else the default script's, else Latin's.
    size_t script = 0;
    // Offset 0 doubles as "not found yet", so the first tag in this order with a nonzero offset
    // wins and ends both loops.
    for (uint32_t wanted : {scriptTag, kDefaultScript, kDefaultScriptLower, kLatin}) {
        const uint16_t count = u16(scriptList);
        for (size_t i = 0; i < count && script == 0; ++i) {
            if (u32(scriptList + 2 + i * 6) == wanted) {
                script = scriptList + u16(scriptList + 2 + i * 6 + 4);
            }
        }
        if (script != 0) {
            break;
        }
    }
    if (script == 0 || u16(script) == 0) {
        return lookups;
    }
    const size_t langSys = script + u16(script);
    std::vector<uint16_t> features;
    // 0xFFFF means the language has no required feature. A required one joins the list but still
    // has to pass the tag test below.
    if (u16(langSys + 2) != 0xFFFF) {
        features.push_back(u16(langSys + 2));
    }
    for (size_t i = 0; i < u16(langSys + 4); ++i) {
        features.push_back(u16(langSys + 6 + i * 2));
    }
    std::vector<uint16_t> indices;
    for (uint16_t f : features) {
        if (f >= u16(featureList) || u32(featureList + 2 + f * 6u) != kKern) {
            continue;
        }
        const size_t feature = featureList + u16(featureList + 2 + f * 6u + 4);
        for (size_t i = 0; i < u16(feature + 2); ++i) {
            indices.push_back(u16(feature + 4 + i * 2));
        }
    }
    // Lookups apply in the order of the list.
    std::sort(indices.begin(), indices.end());
    // Features may share a lookup; without this its adjustment would be added twice. unique only
    // removes neighbours, so it depends on the sort.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (uint16_t index : indices) {
        if (index >= u16(lookupList)) {
            continue;
        }
        const size_t lookup = lookupList + u16(lookupList + 2 + index * 2u);
        const uint16_t type = u16(lookup);
        // An extension is kept whatever it wraps; pairAdjustment checks the wrapped type for each
        // subtable.
        if (type == kPairAdjustment || type == kExtension) {
            lookups.push_back({lookup, (u16(lookup + 2) & kIgnoreMarks) != 0});
        }
    }
    return lookups;
}

const std::vector<PairKerning::Lookup>& PairKerning::lookupsFor(uint32_t scriptTag) const {
    std::lock_guard<std::mutex> lock(m_lookupsMutex);
    auto found = m_lookups.find(scriptTag);
    if (found == m_lookups.end()) {
        // Empty results are stored too, so a script without kerning is searched only once.
        found = m_lookups.emplace(scriptTag, kernLookups(scriptTag)).first;
    }
    // Entries are never removed, so the reference outlives the lock.
    return found->second;
}

bool PairKerning::subtableAdjustment(size_t subtable, uint16_t first, uint16_t second, Adjustment& out) const {
    const uint16_t format = u16(subtable);
    // Coverage lists first glyphs only, so most pairs can be turned down here before the second
    // glyph is looked at.
    const int covered = coverageIndex(subtable + u16(subtable + 2), first);
    if (covered < 0) {
        return false;
    }
    const uint16_t format1 = u16(subtable + 4);
    const uint16_t format2 = u16(subtable + 6);
    const size_t size1 = static_cast<size_t>(valueRecordSize(format1));
    const size_t size2 = static_cast<size_t>(valueRecordSize(format2));
    // 0 marks "not found" and also stops the search below; a real position is never 0, as it lies
    // past the pair set's count.
    size_t values = 0;
    if (format == 1) {
        if (static_cast<size_t>(covered) >= u16(subtable + 8)) {
            return false;
        }
        const size_t pairSet = subtable + u16(subtable + 10 + static_cast<size_t>(covered) * 2);
        // Records hold the second glyph's id followed by both value records, so the stride depends
        // on the formats and must be known before searching.
        const size_t recordSize = 2 + size1 + size2;
        size_t lo = 0;
        size_t hi = u16(pairSet);
        while (lo < hi && values == 0) {
            const size_t mid = (lo + hi) / 2;
            const size_t record = pairSet + 2 + mid * recordSize;
            const uint16_t g = u16(record);
            if (g == second) {
                values = record + 2;
            } else {
                (g < second ? lo = mid + 1 : hi = mid);
            }
        }
        if (values == 0) {
            return false;
        }
    } else if (format == 2) {
        const uint16_t class1 = glyphClass(subtable + u16(subtable + 8), first);
        const uint16_t class2 = glyphClass(subtable + u16(subtable + 10), second);
        const uint16_t class1Count = u16(subtable + 12);
        const uint16_t class2Count = u16(subtable + 14);
        if (class1 >= class1Count || class2 >= class2Count) {
            return false;
        }
        // A matrix with one row per first class. For classes 2 and 3, four second classes and
        // 2-byte cells, the offset is 16 + (2 * 4 + 3) * 2 = 38. A cell of zeros still counts as a
        // match, which keeps later subtables from being tried.
        values = subtable + 16 + (static_cast<size_t>(class1) * class2Count + class2) * (size1 + size2);
    } else {
        return false;
    }
    // Placement and advance along x, from the two value records.
    auto read = [&](size_t record, uint16_t valueFormat, float& offset, float& advance) {
        // Absent fields take no space, so the position moves only past those present: with format
        // 0x7 the advance sits at byte 4, after x and the skipped y placement. Values are signed,
        // so 0xFFCE reads as -50.
        size_t at = record;
        if ((valueFormat & 0x1) != 0) {
            offset += static_cast<int16_t>(u16(at));
            at += 2;
        }
        at += (valueFormat & 0x2) != 0 ? 2 : 0;
        if ((valueFormat & 0x4) != 0) {
            advance += static_cast<int16_t>(u16(at));
        }
    };
    read(values, format1, out.firstOffset, out.firstAdvance);
    read(values + size1, format2, out.secondOffset, out.secondAdvance);
    // Decided by the format and not the values: a second record full of zeros still consumes the
    // glyph.
    out.consumesSecond = format2 != 0;
    return true;
}

bool PairKerning::pairAdjustment(const Lookup& lookup, uint16_t first, uint16_t second, Adjustment& out) const {
    const uint16_t type = u16(lookup.offset);
    const uint16_t count = u16(lookup.offset + 4);
    for (size_t i = 0; i < count; ++i) {
        size_t subtable = lookup.offset + u16(lookup.offset + 6 + i * 2);
        if (type == kExtension) {
            if (u16(subtable + 2) != kPairAdjustment) {
                continue;
            }
            // The wrapped subtable's 32-bit offset counts from the extension subtable, not from
            // the lookup.
            subtable += u32(subtable + 4);
        }
        if (subtableAdjustment(subtable, first, second, out)) {
            return true;
        }
    }
    return false;
}

// advances and offsets are added to, not reset, and need an entry for every glyph.
void PairKerning::apply(uint32_t scriptTag, const std::vector<uint16_t>& glyphs, const std::vector<bool>& marks,
                        std::vector<float>& advances, std::vector<float>& offsets) const {
    // Only an absent table leads to the legacy one; a table without kerning for the script leaves
    // the run unchanged.
    if (m_table.empty()) {
        applyLegacy(glyphs, marks, advances, offsets);
        return;
    }
    for (const Lookup& lookup : lookupsFor(scriptTag)) {
        auto next = [&](size_t from) { return nextGlyph(marks, from, lookup.ignoreMarks); };
        for (size_t i = next(0); i < glyphs.size();) {
            const size_t j = next(i + 1);
            if (j >= glyphs.size()) {
                break;
            }
            Adjustment adjustment;
            if (!pairAdjustment(lookup, glyphs[i], glyphs[j], adjustment)) {
                i = j;
                continue;
            }
            advances[i] += adjustment.firstAdvance;
            offsets[i] += adjustment.firstOffset;
            advances[j] += adjustment.secondAdvance;
            offsets[j] += adjustment.secondOffset;
            // Normally the second glyph becomes the first of the next pair, so A B C tries AB and
            // then BC. When it was consumed, the next pair starts at C.
            i = adjustment.consumesSecond ? next(j + 1) : j;
        }
    }
}

int PairKerning::legacyPair(uint16_t first, uint16_t second) const {
    // Version 0: subtables of (version, length, coverage); format 0 holds
    // pairs sorted by (left, right) after a 14-byte header.
    if (read16(m_legacy, 0) != 0) {
        return 0;
    }
    constexpr uint16_t kHorizontal = 0x1;
    constexpr uint16_t kCrossStream = 0x4;
    // Left glyph in the high half makes one integer comparison match the table's (left, right)
    // order.
    const uint32_t key = (static_cast<uint32_t>(first) << 16) | second;
    int value = 0;
    size_t subtable = 4;
    for (size_t t = 0; t < read16(m_legacy, 2) && subtable < m_legacy.size(); ++t) {
        const uint16_t length = read16(m_legacy, subtable + 2);
        const uint16_t coverage = read16(m_legacy, subtable + 4);
        // The high byte is the subtable format, and only format 0 is read. Vertical and
        // cross-stream subtables are passed over.
        if ((coverage >> 8) == 0 && (coverage & kHorizontal) != 0 && (coverage & kCrossStream) == 0) {
            size_t lo = 0;
            size_t hi = read16(m_legacy, subtable + 6);
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                const size_t pair = subtable + 14 + mid * 6;
                const uint32_t at = (static_cast<uint32_t>(read16(m_legacy, pair)) << 16) | read16(m_legacy, pair + 2);
                if (at == key) {
                    // The break leaves only the binary search, so values from several matching
                    // subtables add up.
                    value += static_cast<int16_t>(read16(m_legacy, pair + 4));
                    break;
                }
                (at < key ? lo = mid + 1 : hi = mid);
            }
        }
        // A length below the 6-byte subtable header cannot lead to a next one, and 0 would read
        // the same subtable again.
        if (length < 6) {
            break;
        }
        subtable += length;
    }
    return value;
}

void PairKerning::applyLegacy(const std::vector<uint16_t>& glyphs, const std::vector<bool>& marks,
                              std::vector<float>& advances, std::vector<float>& offsets) const {
    if (m_legacy.empty()) {
        return;
    }
    auto next = [&](size_t from) { return nextGlyph(marks, from, true); };
    for (size_t i = next(0); i < glyphs.size();) {
        const size_t j = next(i + 1);
        if (j >= glyphs.size()) {
            break;
        }
        // Shared between the pair: half on the first's advance, the rest
        // moves the second (which keeps its own spacing after it).
        const int kern = legacyPair(glyphs[i], glyphs[j]);
        // Rounds down for either sign: 5 splits into 2 and 3, -5 into -3 and -2. For -5, the
        // second glyph is drawn 3 + 2 = 5 units closer, and what follows it also moves by 5.
        const int firstPart = kern >= 0 ? kern / 2 : -((-kern + 1) / 2);
        const int secondPart = kern - firstPart;
        advances[i] += static_cast<float>(firstPart);
        advances[j] += static_cast<float>(secondPart);
        offsets[j] += static_cast<float>(secondPart);
        i = j;
    }
}

} // namespace rive

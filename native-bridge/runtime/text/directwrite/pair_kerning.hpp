#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace rive {

// Pair kerning of a font: the pair adjustment lookups of the 'kern' feature
// of its glyph positioning table, or, in a font without that table, its
// legacy kerning table. Applied by us where the system's shaper kerns
// unevenly (DirectWrite as wine implements it applies only some pairs).
class PairKerning {
public:
    PairKerning() = default;
    PairKerning(std::vector<uint8_t> gpos, std::vector<uint8_t> kern)
        : m_table(std::move(gpos)), m_legacy(std::move(kern)) {}

    // Glyphs of one run in logical left-to-right order, with whether each is
    // a mark. Adds the adjustments (font units) to advances and x offsets.
    void apply(uint32_t scriptTag, const std::vector<uint16_t>& glyphs, const std::vector<bool>& marks,
               std::vector<float>& advances, std::vector<float>& offsets) const;

private:
    struct Adjustment {
        float firstAdvance = 0.0f;
        float firstOffset = 0.0f;
        float secondAdvance = 0.0f;
        float secondOffset = 0.0f;
        bool consumesSecond = false;
    };
    struct Lookup {
        size_t offset = 0;
        bool ignoreMarks = false;
    };
    // The script's lookups, found once per script and kept (under a lock:
    // every instance of a font shares its PairKerning).
    const std::vector<Lookup>& lookupsFor(uint32_t scriptTag) const;
    std::vector<Lookup> kernLookups(uint32_t scriptTag) const;
    // The adjustment of the pair by the lookup's first applying subtable.
    bool pairAdjustment(const Lookup& lookup, uint16_t first, uint16_t second, Adjustment& out) const;
    bool subtableAdjustment(size_t subtable, uint16_t first, uint16_t second, Adjustment& out) const;

    void applyLegacy(const std::vector<uint16_t>& glyphs, const std::vector<bool>& marks,
                     std::vector<float>& advances, std::vector<float>& offsets) const;
    int legacyPair(uint16_t first, uint16_t second) const;

    static uint16_t read16(const std::vector<uint8_t>& table, size_t at) {
        return at + 2 <= table.size() ? static_cast<uint16_t>((table[at] << 8) | table[at + 1]) : 0;
    }
    uint16_t u16(size_t at) const { return read16(m_table, at); }
    uint32_t u32(size_t at) const { return (static_cast<uint32_t>(u16(at)) << 16) | u16(at + 2); }
    // Of count sorted range records (first glyph, last glyph, value) from
    // records, the one holding the glyph.
    bool findRange(size_t records, size_t count, uint16_t glyph, size_t& range) const;
    int coverageIndex(size_t coverage, uint16_t glyph) const;
    uint16_t glyphClass(size_t classDef, uint16_t glyph) const;

    std::vector<uint8_t> m_table;
    std::vector<uint8_t> m_legacy;
    mutable std::mutex m_lookupsMutex;
    mutable std::map<uint32_t, std::vector<Lookup>> m_lookups;
};

} // namespace rive

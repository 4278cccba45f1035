// Fonts through DirectWrite: faces read from memory, variation instances
// where the system has them, shaping by its text analyser and outlines.
#include "text/font_impl.hpp"
#include "text/glyph_outline.hpp"
#include "text/text_analysis.hpp"

#include "text/directwrite/analysis_session.hpp"
#include "windows/com_ref.hpp"
#include "text/directwrite/directwrite_factory.hpp"
#include "text/directwrite/pair_kerning.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace rive {

namespace {

// Our tags are big-endian ('wght' reads 0x77676874); DirectWrite's hold the
// same four letters little-endian.
uint32_t directWriteTag(uint32_t tag) {
    // Reverses the four bytes: 0x77676874 becomes 0x74686777. Applying it twice gives the first
    // value back.
    return (tag >> 24) | ((tag >> 8) & 0xFF00u) | ((tag << 8) & 0xFF0000u) | (tag << 24);
}
constexpr uint32_t tagOf(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// A font table's bytes while the table is held.
class FontTable {
public:
    // Borrows face, which must outlive this object. A context can come back even when the table is
    // missing or has no data; it is released at once, and the object then behaves as an empty
    // table.
    FontTable(IDWriteFontFace* face, uint32_t tag) : m_face(face) {
        BOOL exists = FALSE;
        const void* data = nullptr;
        UINT32 size = 0;
        if (SUCCEEDED(face->TryGetFontTable(directWriteTag(tag), &data, &size, &m_context, &exists)) && exists &&
            data != nullptr) {
            m_data = static_cast<const uint8_t*>(data);
            m_size = size;
        } else if (m_context != nullptr) {
            face->ReleaseFontTable(m_context);
            m_context = nullptr;
        }
    }
    ~FontTable() {
        if (m_context != nullptr) {
            m_face->ReleaseFontTable(m_context);
        }
    }
    // A copy would release the same table context twice.
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    // The readers below do no bounds checks of their own, so a caller has to ask here first for
    // the whole stretch it is going to read.
    bool has(size_t offset, size_t bytes) const { return m_data != nullptr && offset + bytes <= m_size; }
    // A copy, because the table memory is valid only until the destructor releases it. A missing
    // table gives an empty vector.
    std::vector<uint8_t> bytes() const {
        return m_data != nullptr ? std::vector<uint8_t>(m_data, m_data + m_size) : std::vector<uint8_t>();
    }
    uint16_t u16(size_t offset) const {
        return static_cast<uint16_t>((m_data[offset] << 8) | m_data[offset + 1]);
    }
    // The 16 bits are reinterpreted as signed: 0xFF38 reads as -200.
    int16_t i16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) const {
        return (static_cast<uint32_t>(u16(offset)) << 16) | u16(offset + 2);
    }

private:
    IDWriteFontFace* m_face;
    void* m_context = nullptr;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Line metrics as the OpenType tables give them: the typographic ones where
// the font asks for them (and has them), else the horizontal header's.
struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float capHeight = 0.0f;
    float xHeight = 0.0f;
};
// Results are in font design units. A value whose table is missing or too short stays 0.
LineMetrics readLineMetrics(IDWriteFontFace* face) {
    LineMetrics metrics;
    const FontTable os2(face, tagOf('O', 'S', '/', '2'));
    const FontTable hhea(face, tagOf('h', 'h', 'e', 'a'));
    constexpr uint16_t kUseTypoMetrics = 1u << 7;
    if (os2.has(0, 78) && (os2.u16(62) & kUseTypoMetrics) != 0) {
        // Descents are usually stored as negative numbers; the absolute value makes both metrics
        // distances from the baseline, so -200 becomes 200.
        metrics.ascent = std::fabs(static_cast<float>(os2.i16(68)));
        metrics.descent = std::fabs(static_cast<float>(os2.i16(70)));
    } else if (hhea.has(0, 8)) {
        metrics.ascent = std::fabs(static_cast<float>(hhea.i16(4)));
        metrics.descent = std::fabs(static_cast<float>(hhea.i16(6)));
    }
    // The x-height and cap height fields exist only from version 2 of the table, so the version is
    // checked as well as the length.
    if (os2.has(0, 90) && os2.u16(0) >= 2) {
        metrics.xHeight = static_cast<float>(os2.i16(86));
        metrics.capHeight = static_cast<float>(os2.i16(88));
    }
    return metrics;
}

// Collects an outline DirectWrite draws, y flipped up.
class OutlineSink final : public IDWriteGeometrySink {
public:
    GlyphOutline path;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(ID2D1SimplifiedGeometrySink)) {
            *object = static_cast<IDWriteGeometrySink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The sink sits on the stack for one outline call, so references are not counted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE mode) override { (void)mode; }
    void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT flags) override { (void)flags; }
    void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin) override {
        (void)begin;
        // DirectWrite draws with y pointing down. Negating y here and in every other point puts
        // parts above the baseline at positive y.
        path.moveTo({start.x, -start.y});
    }
    void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F* points, UINT count) override {
        // Once the path reports overflow the remaining points are skipped.
        for (UINT i = 0; i < count && !path.overflow(); ++i) {
            path.lineTo({points[i].x, -points[i].y});
        }
    }
    void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT count) override {
        for (UINT i = 0; i < count && !path.overflow(); ++i) {
            const D2D1_BEZIER_SEGMENT& b = beziers[i];
            path.cubicTo({b.point1.x, -b.point1.y}, {b.point2.x, -b.point2.y}, {b.point3.x, -b.point3.y});
        }
    }
    void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END end) override {
        if (end == D2D1_FIGURE_END_CLOSED) {
            path.close();
        } else {
            path.end();
        }
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
};

// A run's text as shaped: its UTF-16 units, the codepoints they encode and,
// for each codepoint, its index in the text the layout handed over.
struct ShapingText {
    const Utf16Text& text;
    const std::vector<uint32_t>& chars;
    const std::vector<uint32_t>& sourceOf;
};

// Shapes text and reads outlines through one DirectWrite face. shape composes marks, converts to
// UTF-16, splits by script and passes each piece to shapeRun, which leaves left-to-right kerning
// to kernRun. Advances, offsets and outlines are all requested at a size of unitsPerEm, so they
// come out in font design units.
class DirectWriteInstance final : public FontInstance {
public:
    // face must be a valid face; bytes keep what it reads from alive. The
    // metrics and kerning come from the file's tables, the same for every
    // instance of the font.
    DirectWriteInstance(ComRef<IDWriteFontFace> face, std::shared_ptr<const FontBytes> bytes, unsigned upem,
                        const LineMetrics& metrics, std::shared_ptr<const PairKerning> kerning)
        : FontInstance(upem), m_face(std::move(face)), m_bytes(std::move(bytes)), m_kerning(std::move(kerning)) {
        setMetrics(metrics.ascent, metrics.descent, metrics.capHeight, metrics.xHeight);
    }

    bool hasGlyph(uint32_t codepoint) const override {
        UINT16 glyph = 0;
        const UINT32 cp = codepoint;
        // Glyph 0 is the font's missing-glyph shape, which DirectWrite reports for characters the
        // font does not map.
        return SUCCEEDED(m_face->GetGlyphIndices(&cp, 1, &glyph)) && glyph != 0;
    }

    // Appends to out and leaves what is already there alone. An empty or out-of-range span adds
    // nothing, and neither does a failed script analysis.
    void shape(const std::vector<uint32_t>& text, uint32_t start, uint32_t end, bool rightToLeft,
               const FontFeatures& features, std::vector<FontGlyph>& out) const override {
        IDWriteTextAnalyzer* analyzer = directWriteAnalyzer();
        if (analyzer == nullptr || end <= start || end > text.size()) {
            return;
        }
        // Clusters come back as indices into chars; sourceOf maps them to text.
        std::vector<uint32_t> chars(text.begin() + start, text.begin() + end);
        std::vector<uint32_t> sourceOf(chars.size());
        for (uint32_t i = 0; i < sourceOf.size(); ++i) {
            sourceOf[i] = start + i;
        }
        // Must come before the UTF-16 conversion, because it shortens chars and sourceOf together
        // and the unit indices are built from the shortened text.
        composeMarks(chars, sourceOf);
        const Utf16Text utf16 = toUtf16(chars.data(), chars.size());
        const auto length = static_cast<UINT32>(utf16.units.size());
        // The session refers to utf16.units, so that string has to stay in place until the last
        // run is shaped.
        AnalysisSession session(utf16.units, rightToLeft ? DWRITE_READING_DIRECTION_RIGHT_TO_LEFT
                                                         : DWRITE_READING_DIRECTION_LEFT_TO_RIGHT);
        if (FAILED(analyzer->AnalyzeScript(&session, 0, length, &session))) {
            return;
        }
        // Left to right, pairs are kerned here and the system is told not to.
        constexpr uint32_t kKern = tagOf('k', 'e', 'r', 'n');
        // Kerning is on unless the caller sets the feature to 0, so a text with no feature list is
        // kerned too.
        const bool kerning = !rightToLeft && std::none_of(features.begin(), features.end(), [&](const auto& f) {
            return f.first == kKern && f.second == 0;
        });
        std::vector<DWRITE_FONT_FEATURE> dwFeatures;
        for (const auto& [tag, value] : features) {
            // The caller's own kern entry is dropped when left to right, as the entry added below
            // would contradict it. With kern set to 1, the system gets 0 and kernRun does the
            // work; with kern set to 0, neither kerns. Right to left, the caller's entries go
            // through unchanged.
            if (rightToLeft || tag != kKern) {
                dwFeatures.push_back({static_cast<DWRITE_FONT_FEATURE_TAG>(directWriteTag(tag)), value});
            }
        }
        if (!rightToLeft) {
            dwFeatures.push_back({static_cast<DWRITE_FONT_FEATURE_TAG>(directWriteTag(kKern)), 0});
        }
        // Logical order, one script at a time.
        const size_t first = out.size();
        // A run extends while both fields of the analysis stay the same. With units 0 to 3 in one
        // script and 4 to 6 in another, shapeRun is called for [0, 4) and [4, 7).
        for (UINT32 a = 0; a < length;) {
            UINT32 b = a + 1;
            while (b < length && session.scripts[b].script == session.scripts[a].script &&
                   session.scripts[b].shapes == session.scripts[a].shapes) {
                ++b;
            }
            shapeRun({utf16, chars, sourceOf}, a, b, session.scripts[a], rightToLeft, dwFeatures, kerning, out);
            a = b;
        }
        if (rightToLeft) {
            // Runs were appended in logical order, so turning the whole appended part around at
            // once gives left-to-right visual order, across runs as well as inside them.
            std::reverse(out.begin() + static_cast<long>(first), out.end());
        }
    }

protected:
    RawPath outline(uint32_t glyph) const override {
        OutlineSink sink;
        // DirectWrite's glyph indices have 16 bits; a larger value would be cut to another glyph's
        // index, so it gives an empty path instead.
        if (glyph > std::numeric_limits<UINT16>::max()) {
            return {};
        }
        const auto index = static_cast<UINT16>(glyph);
        if (FAILED(m_face->GetGlyphRunOutline(unitsPerEm(), &index, nullptr, nullptr, 1, FALSE, FALSE, &sink))) {
            return {};
        }
        return sink.path.take();
    }

private:
    // A base and a non-spacing mark after it become one character where
    // Unicode composes them and the font has that character: text written
    // decomposed draws with the font's composed glyph.
    void composeMarks(std::vector<uint32_t>& chars, std::vector<uint32_t>& sourceOf) const {
        for (size_t i = 0; i + 1 < chars.size(); ++i) {
            // The same base is tried again after each success, so several marks can fold into it:
            // e, U+0302 and U+0301 become U+00EA and then U+1EBF. The first pair that does not
            // compose, or whose result the font lacks, ends the attempt for this base.
            while (i + 1 < chars.size() && !isNonSpacingMark(chars[i]) && isNonSpacingMark(chars[i + 1])) {
                const uint32_t composed = composePair(chars[i], chars[i + 1]);
                if (composed == 0 || !hasGlyph(composed)) {
                    break;
                }
                chars[i] = composed;
                chars.erase(chars.begin() + static_cast<long>(i) + 1);
                // Removing the mark's entry leaves the base's, so the composed character is
                // reported at the base's position in the text.
                sourceOf.erase(sourceOf.begin() + static_cast<long>(i) + 1);
            }
        }
    }
    // The single character the pair composes to (canonical composition), or 0.
    static uint32_t composePair(uint32_t base, uint32_t mark) {
        const uint32_t pair[2] = {base, mark};
        const Utf16Text units = toUtf16(pair, 2);
        WCHAR composed[8] = {};
        // Units that come back as anything other than one character mean the pair did not compose.
        // A failed call returns a length of zero or less, which also ends in 0.
        const int length = NormalizeString(NormalizationC, units.units.data(), static_cast<int>(units.units.size()),
                                           composed, 8);
        if (length == 1 && (composed[0] < 0xD800 || composed[0] > 0xDFFF)) {
            return composed[0];
        }
        // Two units count as one character only if they form a surrogate pair; two ordinary units
        // are just the base and mark unchanged.
        if (length == 2 && composed[0] >= 0xD800 && composed[0] < 0xDC00 && composed[1] >= 0xDC00 &&
            composed[1] <= 0xDFFF) {
            return 0x10000 + ((static_cast<uint32_t>(composed[0]) - 0xD800) << 10) +
                   (static_cast<uint32_t>(composed[1]) - 0xDC00);
        }
        return 0;
    }

    // Shapes units [a, b) of one script and appends the glyphs in logical
    // order, clusters as indices into the text given to shape.
    void shapeRun(const ShapingText& shaping, UINT32 a, UINT32 b, const DWRITE_SCRIPT_ANALYSIS& script,
                  bool rightToLeft, std::vector<DWRITE_FONT_FEATURE>& features, bool kerning,
                  std::vector<FontGlyph>& out) const {
        const Utf16Text& text = shaping.text;
        const std::vector<uint32_t>& chars = shaping.chars;
        const std::vector<uint32_t>& sourceOf = shaping.sourceOf;
        IDWriteTextAnalyzer* analyzer = directWriteAnalyzer();
        const UINT32 count = b - a;
        const WCHAR* units = text.units.data() + a;
        // One feature range covers the whole run, which is why count also serves as the range's
        // length in the calls below. With no features, null pointers and a range count of 0 are
        // passed instead.
        DWRITE_TYPOGRAPHIC_FEATURES typographic{features.data(), static_cast<UINT32>(features.size())};
        const DWRITE_TYPOGRAPHIC_FEATURES* featureList = &typographic;
        const bool withFeatures = !features.empty();
        std::vector<UINT16> clusterMap(count);
        std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> textProps(count);
        std::vector<UINT16> glyphs;
        std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyphProps;
        UINT32 glyphCount = 0;
        HRESULT result = E_NOT_SUFFICIENT_BUFFER;
        // The number of glyphs is not known in advance, so the buffers double until they suffice
        // or the limit is passed. A run of 10 units tries 31, 62 and 124 glyphs, as 248 would
        // exceed the limit of 144. Errors other than a short buffer end the loop at once.
        for (UINT32 room = count * 3 / 2 + 16; result == E_NOT_SUFFICIENT_BUFFER && room <= count * 8 + 64;
             room *= 2) {
            glyphs.resize(room);
            glyphProps.resize(room);
            result = analyzer->GetGlyphs(units, count, m_face.get(), FALSE, rightToLeft, &script, L"", nullptr,
                                         withFeatures ? &featureList : nullptr, withFeatures ? &count : nullptr,
                                         withFeatures ? 1 : 0, room, clusterMap.data(), textProps.data(),
                                         glyphs.data(), glyphProps.data(), &glyphCount);
        }
        if (FAILED(result) || glyphCount == 0) {
            return;
        }
        // The buffers were sized for the guess; from here on their length is the real glyph count,
        // which kernRun relies on.
        glyphs.resize(glyphCount);
        glyphProps.resize(glyphCount);
        std::vector<FLOAT> advances(glyphCount);
        std::vector<DWRITE_GLYPH_OFFSET> offsets(glyphCount);
        if (FAILED(analyzer->GetGlyphPlacements(units, clusterMap.data(), textProps.data(), count, glyphs.data(),
                                                glyphProps.data(), glyphCount, m_face.get(), unitsPerEm(), FALSE,
                                                rightToLeft, &script, L"", withFeatures ? &featureList : nullptr,
                                                withFeatures ? &count : nullptr, withFeatures ? 1 : 0,
                                                advances.data(), offsets.data()))) {
            return;
        }
        // Done before the glyphs are copied to out, so they carry the kerned advances and offsets.
        if (kerning) {
            kernRun(script, glyphs, glyphProps, advances, offsets);
        }
        // A cluster is the units mapped to the same first glyph. Its glyphs
        // are named by its first codepoint, except where it holds as many
        // glyphs as codepoints: then each glyph is its own codepoint's (a
        // mark's is the one before it), as clusters come from HarfBuzz.
        std::vector<uint32_t> clusterOfGlyph(glyphCount, 0);
        std::vector<uint32_t> codepoints; // of the cluster, by their first unit
        for (UINT32 u = 0; u < count;) {
            UINT32 end = u + 1;
            while (end < count && clusterMap[end] == clusterMap[u]) {
                ++end;
            }
            // The next cluster's first glyph ends this one; the last cluster runs to the end of
            // the glyphs.
            const UINT32 glyphEnd = end < count ? clusterMap[end] : glyphCount;
            codepoints.clear();
            for (UINT32 v = u; v < end; ++v) {
                // clusterMap counts from the start of the run but codepointOf covers the whole
                // text, hence the added a. Comparing with the previous unit counts a surrogate
                // pair once, and testing v == u first avoids looking before the cluster.
                if (v == u || text.codepointOf[a + v] != text.codepointOf[a + v - 1]) {
                    codepoints.push_back(text.codepointOf[a + v]);
                }
            }
            // The first test keeps the unsigned subtraction from wrapping if the map does not
            // ascend.
            const bool oneToOne = glyphEnd >= clusterMap[u] && glyphEnd - clusterMap[u] == codepoints.size();
            uint32_t named = sourceOf[codepoints.front()];
            for (UINT32 g = clusterMap[u]; g < glyphEnd && g < glyphCount; ++g) {
                if (oneToOne) {
                    const uint32_t c = codepoints[g - clusterMap[u]];
                    // A base at text index 5 and a mark at 6 with two glyphs are both named 5,
                    // while two non-mark characters there are named 5 and 6. A ligature of three
                    // characters in one glyph takes the first one's index.
                    if (g == clusterMap[u] || !isNonSpacingMark(chars[c])) {
                        named = sourceOf[c];
                    }
                }
                clusterOfGlyph[g] = named;
            }
            u = end;
        }
        for (UINT32 g = 0; g < glyphCount; ++g) {
            FontGlyph glyph;
            glyph.glyph = glyphs[g];
            glyph.cluster = clusterOfGlyph[g];
            glyph.advance = advances[g];
            // Offsets run along the reading direction.
            glyph.dx = rightToLeft ? -offsets[g].advanceOffset : offsets[g].advanceOffset;
            glyph.dy = offsets[g].ascenderOffset;
            out.push_back(glyph);
        }
    }

    // Pairs are kerned here, not by the system (see PairKerning).
    // All vectors hold the run's glyphs, one entry each.
    void kernRun(const DWRITE_SCRIPT_ANALYSIS& script, const std::vector<UINT16>& glyphs,
                 const std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES>& glyphProps, std::vector<FLOAT>& advances,
                 std::vector<DWRITE_GLYPH_OFFSET>& offsets) const {
        // Marks and offsets are copied into plain vectors for the kerning call. Advances are
        // passed as they are and changed in place, and only the offsets along the line are copied
        // back; vertical offsets are not touched.
        std::vector<bool> marks(glyphs.size());
        std::vector<float> kernedOffsets(glyphs.size());
        for (size_t g = 0; g < glyphs.size(); ++g) {
            marks[g] = glyphProps[g].isDiacritic != 0;
            kernedOffsets[g] = offsets[g].advanceOffset;
        }
        m_kerning->apply(openTypeScript(script), glyphs, marks, advances, kernedOffsets);
        for (size_t g = 0; g < glyphs.size(); ++g) {
            offsets[g].advanceOffset = kernedOffsets[g];
        }
    }

    // The OpenType tag of the script DirectWrite found (its ISO code in lower
    // case); 0 where the system cannot say.
    static uint32_t openTypeScript(const DWRITE_SCRIPT_ANALYSIS& script) {
        IDWriteTextAnalyzer1* analyzer = directWriteAnalyzer1();
        DWRITE_SCRIPT_PROPERTIES properties{};
        if (analyzer == nullptr || FAILED(analyzer->GetScriptProperties(script, &properties))) {
            return 0;
        }
        uint32_t tag = 0;
        for (int i = 0; i < 4; ++i) {
            // The lowest byte of the code is its first letter, while the tag puts the first letter
            // highest. Bytes L, a, t, n from the lowest up give 0x6C61746E, which reads 'latn'.
            auto c = static_cast<uint8_t>((properties.isoScriptCode >> (8 * i)) & 0xFF);
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<uint8_t>(c - 'A' + 'a');
            }
            tag = (tag << 8) | c;
        }
        return tag;
    }

    ComRef<IDWriteFontFace> m_face;
    std::shared_ptr<const FontBytes> m_bytes;
    std::shared_ptr<const PairKerning> m_kerning;
};

// One loaded font file: it owns the bytes and the default face, and makes instances that share the
// bytes, line metrics and kerning. bytes is declared first and so destroyed last, after the
// DirectWrite objects that read from it.
struct DirectWriteFont final : Font::Impl {
    // Runs before this struct's own members are destroyed, so the instances are let go while the
    // face and bytes are still held here.
    ~DirectWriteFont() override { m_instances.clear(); }

    // NAN means that the font has no such axis, or no usable variations table.
    float axisDefault(uint32_t tag) const override {
        // The font variations table: axis records of (tag, min, default,
        // max, flags, name) after its header.
        const FontTable fvar(face.get(), tagOf('f', 'v', 'a', 'r'));
        if (!fvar.has(0, 16)) {
            return NAN;
        }
        const size_t axesOffset = fvar.u16(4);
        const size_t axisCount = fvar.u16(8);
        const size_t axisSize = fvar.u16(10);
        // A record takes at least 20 bytes. The loop steps by the size the table states, so longer
        // records are still read correctly.
        if (axisSize < 20) {
            return NAN;
        }
        for (size_t i = 0; i < axisCount; ++i) {
            const size_t at = axesOffset + i * axisSize;
            if (!fvar.has(at, 20)) {
                break;
            }
            if (fvar.u32(at) == tag) {
                // The default is a signed fixed-point number with 16 fraction bits: 0x01900000 is
                // 26214400, and divided by 65536 it gives 400.
                return static_cast<float>(static_cast<int32_t>(fvar.u32(at + 8))) / 65536.0f;
            }
        }
        return NAN;
    }

    std::shared_ptr<FontInstance> makeInstance(const FontAxes& axes) override {
        std::vector<DWRITE_FONT_AXIS_VALUE> values;
        for (const auto& [tag, value] : axes) {
            // NAN and infinite values are left out, so such an axis keeps its default instead of
            // spoiling the whole request.
            if (std::isfinite(value)) {
                values.push_back({static_cast<DWRITE_FONT_AXIS_TAG>(directWriteTag(tag)), value});
            }
        }
        // Where the system cannot make the instance: the default one.
        if (!values.empty() && resource) {
            ComRef<IDWriteFontFace5> varied;
            ComRef<IDWriteFontFace> plain;
            // Both the creation and the step back to the basic face interface must succeed;
            // otherwise control falls through to the default face.
            if (SUCCEEDED(resource->CreateFontFace(DWRITE_FONT_SIMULATIONS_NONE, values.data(),
                                                   static_cast<UINT32>(values.size()), varied.put())) &&
                varied &&
                SUCCEEDED(varied->QueryInterface(__uuidof(IDWriteFontFace), reinterpret_cast<void**>(plain.put())))) {
                return std::make_shared<DirectWriteInstance>(plain, bytes, upem, metrics, kerning);
            }
        }
        return std::make_shared<DirectWriteInstance>(face, bytes, upem, metrics, kerning);
    }

    std::shared_ptr<const FontBytes> bytes;
    ComRef<IDWriteFontFile> file;
    ComRef<IDWriteFontFace> face;
    ComRef<IDWriteFontResource> resource; // null without variation support
    unsigned upem = 1000;
    LineMetrics metrics;
    std::shared_ptr<const PairKerning> kerning;
};

} // namespace

// Copies and checks the data, then builds the default face and reads the tables all instances
// share. Each required step that fails returns null and releases what was made so far; missing
// variation support alone is not a failure.
rcp<Font> decodeFont(Span<const uint8_t> bytes) {
    // Fewer than 12 bytes cannot hold even the header of a font file; the upper limit is 1 GiB.
    if (bytes.size() < 12 || bytes.size() > (1u << 30)) {
        return nullptr;
    }
    IDWriteFactory* factory = directWriteFactory();
    if (factory == nullptr) {
        return nullptr;
    }
    auto impl = std::make_unique<DirectWriteFont>();
    auto held = std::make_shared<FontBytes>();
    held->data.assign(bytes.begin(), bytes.end());
    impl->bytes = held;
    *impl->file.put() = memoryFontFile(impl->bytes);
    if (!impl->file) {
        return nullptr;
    }
    BOOL supported = FALSE;
    DWRITE_FONT_FILE_TYPE fileType = DWRITE_FONT_FILE_TYPE_UNKNOWN;
    DWRITE_FONT_FACE_TYPE faceType = DWRITE_FONT_FACE_TYPE_UNKNOWN;
    UINT32 faces = 0;
    if (FAILED(impl->file->Analyze(&supported, &fileType, &faceType, &faces)) || !supported || faces == 0) {
        return nullptr;
    }
    IDWriteFontFile* files[] = {impl->file.get()};
    // Index 0 picks the first face, also when the file is a collection of several.
    if (FAILED(factory->CreateFontFace(faceType, 1, files, 0, DWRITE_FONT_SIMULATIONS_NONE, impl->face.put())) ||
        !impl->face) {
        return nullptr;
    }
    DWRITE_FONT_METRICS metrics{};
    impl->face->GetMetrics(&metrics);
    const unsigned upem = metrics.designUnitsPerEm;
    // Font units per em are valid from 16 to 16384. The check also rules out 0 before the value is
    // used as a size for shaping and outlines.
    if (impl->face->GetGlyphCount() == 0 || upem < 16 || upem > 16384) {
        return nullptr;
    }
    impl->upem = upem;
    impl->metrics = readLineMetrics(impl->face.get());
    // The temporary tables last until the end of this statement and bytes() copies them, so the
    // kerning data does not depend on the face. A font without one of the tables passes an empty
    // vector for it.
    impl->kerning = std::make_shared<const PairKerning>(FontTable(impl->face.get(), tagOf('G', 'P', 'O', 'S')).bytes(),
                                                        FontTable(impl->face.get(), tagOf('k', 'e', 'r', 'n')).bytes());
    ComRef<IDWriteFactory6> factory6;
    // The newer factory interface exists only on systems with variable font support. Without it,
    // or for a font with no axes, resource stays null and makeInstance returns the default face.
    if (SUCCEEDED(factory->QueryInterface(__uuidof(IDWriteFactory6), reinterpret_cast<void**>(factory6.put()))) &&
        factory6) {
        ComRef<IDWriteFontResource> resource;
        if (SUCCEEDED(factory6->CreateFontResource(impl->file.get(), 0, resource.put())) && resource &&
            resource->HasVariations()) {
            impl->resource = resource;
        }
    }
    return rcp<Font>(new Font(std::move(impl)));
}

} // namespace rive

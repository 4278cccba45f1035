// Bidi levels through FriBidi, line breaks through libunibreak and character
// categories through HarfBuzz's Unicode functions.
#include "text/text_analysis.hpp"

#include <fribidi.h>
#include <hb.h>
#include <linebreak.h>

#include <algorithm>

namespace rive {

void bidiLevels(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& levels) {
    const size_t len = paragraph.size();
    // Level 0 is filled in first, so a failure in FriBidi leaves the whole paragraph left to right
    // rather than unset.
    levels.assign(len, 0);
    if (len == 0) {
        return;
    }
    std::vector<FriBidiCharType> types(len);
    std::vector<FriBidiBracketType> brackets(len);
    std::vector<FriBidiLevel> resolved(len, 0);
    fribidi_get_bidi_types(paragraph.data(), static_cast<FriBidiStrIndex>(len), types.data());
    // The bracket types are worked out from the character types, so the two calls have to stay in
    // this order.
    fribidi_get_bracket_types(paragraph.data(), static_cast<FriBidiStrIndex>(len), types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(len),
                                            &direction, resolved.data()) == 0) {
        return;
    }
    // Resolved levels stay far below 255 under the Unicode bidi rules, so the narrowing to a byte
    // loses nothing.
    std::transform(resolved.begin(), resolved.end(), levels.begin(),
                   [](FriBidiLevel level) { return static_cast<uint8_t>(level); });
}

void lineBreakOpportunities(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& breakAfter) {
    // libunibreak needs its tables set up before the first analysis; the static runs that once.
    static const bool initialised = [] {
        init_linebreak();
        return true;
    }();
    (void)initialised;
    const size_t len = paragraph.size();
    std::vector<char> breaks(len, LINEBREAK_NOBREAK);
    if (len > 0) {
        set_linebreaks_utf32(paragraph.data(), len, nullptr, breaks.data());
    }
    breakAfter.resize(len);
    // Mandatory and optional breaks both become 1. layoutText tells them apart by testing the
    // character with isHardBreak.
    std::transform(breaks.begin(), breaks.end(), breakAfter.begin(),
                   [](char b) { return static_cast<uint8_t>(b != LINEBREAK_NOBREAK); });
}

// Spacing and enclosing marks are separate Unicode categories and return false here.
bool isNonSpacingMark(uint32_t codepoint) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), codepoint) ==
           HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
}

} // namespace rive

// Bidi levels and line breaks through DirectWrite's text analyser; character
// classes through the system's character type tables.
#include "text/text_analysis.hpp"

#include "text/directwrite/analysis_session.hpp"

#include <windows.h>

namespace rive {

namespace {

WORD characterType(DWORD kind, uint32_t codepoint) {
    // The tables answer for the Basic Multilingual Plane only.
    if (codepoint > 0xFFFF) {
        return 0;
    }
    const auto unit = static_cast<wchar_t>(codepoint);
    WORD type = 0;
    return GetStringTypeW(kind, &unit, 1, &type) ? type : 0;
}

// Right to left when the first strong character is.
DWRITE_READING_DIRECTION paragraphDirection(const std::vector<uint32_t>& paragraph) {
    for (uint32_t c : paragraph) {
        const WORD type = characterType(CT_CTYPE2, c);
        if (type == C2_LEFTTORIGHT) {
            return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
        }
        if (type == C2_RIGHTTOLEFT) {
            return DWRITE_READING_DIRECTION_RIGHT_TO_LEFT;
        }
    }
    return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
}

} // namespace

void bidiLevels(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& levels) {
    levels.assign(paragraph.size(), 0);
    IDWriteTextAnalyzer* analyzer = directWriteAnalyzer();
    if (paragraph.empty() || analyzer == nullptr) {
        return;
    }
    const Utf16Text text = toUtf16(paragraph.data(), paragraph.size());
    AnalysisSession session(text.units, paragraphDirection(paragraph));
    if (FAILED(analyzer->AnalyzeBidi(&session, 0, static_cast<UINT32>(text.units.size()), &session))) {
        return;
    }
    // A codepoint's level is that of its first unit; units arrive in order.
    for (size_t u = text.units.size(); u-- > 0;) {
        levels[text.codepointOf[u]] = session.levels[u];
    }
}

void lineBreakOpportunities(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& breakAfter) {
    breakAfter.assign(paragraph.size(), 0);
    IDWriteTextAnalyzer* analyzer = directWriteAnalyzer();
    if (paragraph.empty() || analyzer == nullptr) {
        return;
    }
    const Utf16Text text = toUtf16(paragraph.data(), paragraph.size());
    AnalysisSession session(text.units, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT);
    if (FAILED(analyzer->AnalyzeLineBreakpoints(&session, 0, static_cast<UINT32>(text.units.size()), &session))) {
        return;
    }
    const auto& points = session.breakpoints;
    for (size_t u = 0; u < points.size(); ++u) {
        // Only between codepoints: after a codepoint's last unit.
        if (u + 1 < points.size() && text.codepointOf[u + 1] == text.codepointOf[u]) {
            continue;
        }
        const unsigned after = points[u].breakConditionAfter;
        const unsigned before = u + 1 < points.size() ? points[u + 1].breakConditionBefore
                                                      : static_cast<unsigned>(DWRITE_BREAK_CONDITION_NEUTRAL);
        bool allowed = false;
        if (after == DWRITE_BREAK_CONDITION_MUST_BREAK || before == DWRITE_BREAK_CONDITION_MUST_BREAK) {
            allowed = true;
        } else if (after != DWRITE_BREAK_CONDITION_MAY_NOT_BREAK && before != DWRITE_BREAK_CONDITION_MAY_NOT_BREAK) {
            allowed = after == DWRITE_BREAK_CONDITION_CAN_BREAK || before == DWRITE_BREAK_CONDITION_CAN_BREAK;
        }
        breakAfter[text.codepointOf[u]] = allowed ? 1 : 0;
    }
}

bool isNonSpacingMark(uint32_t codepoint) {
    // Letters written with a diacritic are "non-spacing" too, but strong in
    // direction; marks are not.
    const WORD direction = characterType(CT_CTYPE2, codepoint);
    return (characterType(CT_CTYPE3, codepoint) & C3_NONSPACING) != 0 && direction != C2_LEFTTORIGHT &&
           direction != C2_RIGHTTOLEFT;
}

} // namespace rive

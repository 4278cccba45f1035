/*
 * Encodes codepoints as UTF-16 and answers the callbacks through which DirectWrite's analyser
 * reads that text and hands back its findings. The Get methods point straight into the caller's
 * string without copying it, and the Set methods write into the public result vectors, which have
 * one entry per code unit. Positions and lengths therefore count UTF-16 units throughout, not
 * codepoints; codepointOf is what leads back to the codepoints.
 */
#include "text/directwrite/analysis_session.hpp"

#include <algorithm>

namespace rive {

// Surrogate values and values above 0x10FFFF become U+FFFD, so one input codepoint still gives at
// least one unit and later indices do not shift.
Utf16Text toUtf16(const uint32_t* codepoints, size_t count) {
    Utf16Text out;
    out.units.reserve(count);
    out.codepointOf.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = codepoints[i];
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c >= 0x10000) {
            // A codepoint beyond the 16-bit range splits into two halves of ten bits. U+1F600
            // leaves 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            c -= 0x10000;
            out.units.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.units.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            // The first half of a pair needs its own entry; the push after the branch adds the
            // second, which keeps codepointOf as long as units.
            out.codepointOf.push_back(static_cast<uint32_t>(i));
        } else {
            out.units.push_back(static_cast<wchar_t>(c));
        }
        out.codepointOf.push_back(static_cast<uint32_t>(i));
    }
    return out;
}

AnalysisSession::AnalysisSession(const std::wstring& text, DWRITE_READING_DIRECTION direction)
    : scripts(text.size()), breakpoints(text.size()), levels(text.size(), 0), m_text(text),
      m_direction(direction) {}

HRESULT STDMETHODCALLTYPE AnalysisSession::QueryInterface(REFIID iid, void** object) {
    // Both bases derive from IUnknown, so the cast has to pick one; the source side answers for
    // IUnknown each time. No reference is added because the count is a constant.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteTextAnalysisSource)) {
        *object = static_cast<IDWriteTextAnalysisSource*>(this);
        return S_OK;
    }
    if (iid == __uuidof(IDWriteTextAnalysisSink)) {
        *object = static_cast<IDWriteTextAnalysisSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The whole rest of the text is one block: in a text of 5 units, position 2 gives a pointer to
// unit 2 and length 3. A null pointer tells the analyser that the text has ended.
HRESULT STDMETHODCALLTYPE AnalysisSession::GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) {
    if (position >= m_text.size()) {
        *text = nullptr;
        *length = 0;
    } else {
        *text = m_text.data() + position;
        *length = static_cast<UINT32>(m_text.size() - position);
    }
    return S_OK;
}

// The block ends just before position, so it starts at the beginning of the text and its length is
// position itself. A position equal to the text size is still valid here.
HRESULT STDMETHODCALLTYPE AnalysisSession::GetTextBeforePosition(UINT32 position, const WCHAR** text,
                                                                 UINT32* length) {
    if (position == 0 || position > m_text.size()) {
        *text = nullptr;
        *length = 0;
    } else {
        *text = m_text.data();
        *length = position;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AnalysisSession::GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) {
    *length = position < m_text.size() ? static_cast<UINT32>(m_text.size() - position) : 0;
    *locale = L"";
    return S_OK;
}

// A null substitution over the whole remaining text leaves digits as they are.
HRESULT STDMETHODCALLTYPE AnalysisSession::GetNumberSubstitution(UINT32 position, UINT32* length,
                                                                 IDWriteNumberSubstitution** substitution) {
    *length = position < m_text.size() ? static_cast<UINT32>(m_text.size() - position) : 0;
    *substitution = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AnalysisSession::SetScriptAnalysis(UINT32 position, UINT32 length,
                                                             const DWRITE_SCRIPT_ANALYSIS* analysis) {
    // A range outside the text is refused before anything is written, so the results keep their
    // earlier values.
    if (!inRange(position, length)) {
        return E_INVALIDARG;
    }
    std::fill_n(scripts.begin() + position, length, *analysis);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AnalysisSession::SetLineBreakpoints(UINT32 position, UINT32 length,
                                                              const DWRITE_LINE_BREAKPOINT* points) {
    if (!inRange(position, length)) {
        return E_INVALIDARG;
    }
    std::copy_n(points, length, breakpoints.begin() + position);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AnalysisSession::SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicitLevel,
                                                        UINT8 resolvedLevel) {
    (void)explicitLevel;
    if (!inRange(position, length)) {
        return E_INVALIDARG;
    }
    std::fill_n(levels.begin() + position, length, resolvedLevel);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AnalysisSession::SetNumberSubstitution(UINT32 position, UINT32 length,
                                                                 IDWriteNumberSubstitution* substitution) {
    (void)position;
    (void)length;
    (void)substitution;
    return S_OK;
}

} // namespace rive

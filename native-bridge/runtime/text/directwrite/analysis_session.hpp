/*
 * Declares the UTF-16 form of a text and the object that is both source and sink for one
 * DirectWrite analysis. A caller converts its codepoints, builds a session over the units, passes
 * that session to the analyser in both roles and then reads the result vectors. Vectors for
 * analyses that were not run keep their initial values.
 */
#pragma once

#include "text/directwrite/directwrite_factory.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rive {

// Codepoints as UTF-16, with the codepoint index of every code unit.
struct Utf16Text {
    std::wstring units;
    // Same length as units; both halves of a surrogate pair carry the same codepoint index.
    std::vector<uint32_t> codepointOf;
};
Utf16Text toUtf16(const uint32_t* codepoints, size_t count);

// The text DirectWrite's analyser reads and the results it writes back, one
// entry per UTF-16 unit. Lives on the stack for one analysis.
class AnalysisSession final : public IDWriteTextAnalysisSource, public IDWriteTextAnalysisSink {
public:
    AnalysisSession(const std::wstring& text, DWRITE_READING_DIRECTION direction);

    std::vector<DWRITE_SCRIPT_ANALYSIS> scripts;
    std::vector<DWRITE_LINE_BREAKPOINT> breakpoints;
    std::vector<uint8_t> levels;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // Constant counts: references do not control the lifetime, so the session must outlive the
    // analyser call that uses it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) override;
    HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) override;
    DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override { return m_direction; }
    HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) override;
    HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 position, UINT32* length,
                                                    IDWriteNumberSubstitution** substitution) override;

    HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32 position, UINT32 length,
                                                const DWRITE_SCRIPT_ANALYSIS* analysis) override;
    HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32 position, UINT32 length,
                                                 const DWRITE_LINE_BREAKPOINT* points) override;
    HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicitLevel,
                                           UINT8 resolvedLevel) override;
    HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32 position, UINT32 length,
                                                    IDWriteNumberSubstitution* substitution) override;

private:
    // Comparing length with what is left avoids the overflow that position + length could have.
    // With 10 units, position 8 and length 3 fail because only 2 remain; position 10 with length 0
    // passes.
    bool inRange(UINT32 position, UINT32 length) const {
        return position <= m_text.size() && length <= m_text.size() - position;
    }
    // Borrowed, not copied: the string must outlive the session and keep its size, since the
    // result vectors are sized from it once.
    const std::wstring& m_text;
    DWRITE_READING_DIRECTION m_direction;
};

} // namespace rive

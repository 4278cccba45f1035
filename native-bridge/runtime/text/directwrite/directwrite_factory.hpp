#pragma once

// d2d1.h first: it defines the geometry sink dwrite.h outlines go into.
#include <d2d1.h>
#include <dwrite_3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rive {

// The process's DirectWrite factory and text analyser (null where DirectWrite
// is unavailable), made on first use and kept for the process's life.
IDWriteFactory* directWriteFactory();
IDWriteTextAnalyzer* directWriteAnalyzer();
// The same analyser's script properties interface; null where the system
// has none.
IDWriteTextAnalyzer1* directWriteAnalyzer1();

// A font file's bytes, served to DirectWrite from memory.
struct FontBytes {
    std::vector<uint8_t> data;
};

// A reference DirectWrite reads the bytes through; the bytes stay alive while
// DirectWrite holds a stream on them (and the caller keeps its own pointer).
// Null on failure.
IDWriteFontFile* memoryFontFile(const std::shared_ptr<const FontBytes>& bytes);

} // namespace rive

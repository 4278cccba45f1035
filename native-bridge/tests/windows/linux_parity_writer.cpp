// Writes what the Linux library answers to the parity run (one text per
// section), the corpus pictures as the Linux decoder decodes them, the corpus
// fonts' sample layouts, and the frames of the corpus frame runs drawn by the GL renderer, for the Windows
// test program to compare its own answers with.
// Usage: linux_parity_writer <library> <output dir> <scratch dir> <corpus riv dir or "">
#include "common/bridge_transcript.hpp"
#include "common/corpus_frame_runs.hpp"
#include "common/decoded_images.hpp"
#include "common/text_layouts.hpp"
#include "headless_egl.h"
#include "rive/assets/image_decoder.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>

namespace {

using namespace kelvara::test;

// Every asset of every corpus file, through the library's own queries: the
// file (relative to the corpus folder), the asset's index and its bytes.
void forEachCorpusAsset(const BridgeMethods& bridge, MinimalJniEnv& jni, const std::string& corpusDir,
                        const std::function<void(const std::string&, jint, const std::vector<std::uint8_t>&)>& visit) {
    namespace fs = std::filesystem;
    if (corpusDir.empty())
        return;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpusDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".riv")
            files.push_back(fs::relative(entry.path(), corpusDir).generic_string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& relative : files) {
        JNIEnv* env = jni.env();
        const jlong file = bridge.loadFileForInspector(env, nullptr, jni.string(corpusDir + "/" + relative));
        jni.takeException();
        if (file == 0)
            continue;
        const jint assets = bridge.getAssetCount(env, nullptr, file);
        for (jint i = 0; i < assets; ++i)
            visit(relative, i, jni.bytesOf(bridge.getAssetBytes(env, nullptr, file, i)));
        bridge.destroyFile(env, nullptr, file);
        jni.releaseAll();
    }
}

// Every image asset of the corpus, decoded.
void writeDecodedImages(const BridgeMethods& bridge, MinimalJniEnv& jni, const std::string& corpusDir,
                        const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::vector<DecodedImageEntry> entries;
    forEachCorpusAsset(bridge, jni, corpusDir,
                       [&](const std::string& relative, jint i, const std::vector<std::uint8_t>& encoded) {
                           const std::string kind = imageKind(encoded);
                           if (kind.empty())
                               return;
                           DecodedImageEntry entry;
                           entry.source = relative + "#" + std::to_string(i);
                           entry.kind = kind;
                           entry.stem = std::to_string(entries.size());
                           rive::DecodedImage decoded;
                           if (rive::decodeImageBytes(rive::Span<const std::uint8_t>(encoded.data(), encoded.size()),
                                                      decoded)) {
                               entry.width = decoded.width;
                               entry.height = decoded.height;
                               writeWholeFile(dir + "/" + entry.stem + ".rgba",
                                              std::vector<std::uint8_t>(decoded.rgba.begin(), decoded.rgba.end()));
                           }
                           writeWholeFile(dir + "/" + entry.stem + ".encoded", encoded);
                           entries.push_back(entry);
                       });
    writeDecodedImageIndex(dir, entries);
}

// Every distinct font of the corpus with its sample layouts; the index lists
// where each came from.
void writeTextLayouts(const BridgeMethods& bridge, MinimalJniEnv& jni, const std::string& corpusDir,
                      const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::vector<std::uint8_t>> seen;
    std::ofstream index(dir + "/index.tsv", std::ios::trunc);
    forEachCorpusAsset(bridge, jni, corpusDir,
                       [&](const std::string& relative, jint i, const std::vector<std::uint8_t>& bytes) {
                           if (!isFontFile(bytes) || std::find(seen.begin(), seen.end(), bytes) != seen.end())
                               return;
                           const std::string stem = std::to_string(seen.size());
                           seen.push_back(bytes);
                           writeWholeFile(dir + "/" + stem + ".font", bytes);
                           const std::string layouts = describeTextLayouts(bytes);
                           writeWholeFile(dir + "/" + stem + ".layout",
                                          std::vector<std::uint8_t>(layouts.begin(), layouts.end()));
                           index << relative << "#" << i << "\t" << stem << "\n";
                       });
}

// The Windows library draws with the GL renderer, so the Linux frames are
// drawn by it too, over a headless context on the same Mesa. A run that did
// not play leaves its frames absent.
bool writeCorpusFrames(const BridgeMethods& bridge, MinimalJniEnv& jni, const std::string& corpusDir,
                       const std::string& dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (corpusDir.empty())
        return true;
    HeadlessEgl egl{};
    if (const char* failure = headlessEglOpen(&egl)) {
        std::fprintf(stderr, "no GL context for the corpus frames: %s\n", failure);
        return false;
    }
    setenv("KELVARA_RENDERER", "gl", 1);
    for (const CorpusFrameRun& run : playCorpusFrameRuns(bridge, jni, corpusDir)) {
        if (!run.failure.empty())
            std::fprintf(stderr, "%s: %s\n", run.file.c_str(), run.failure.c_str());
        for (std::size_t i = 0; i < run.frames.size() && run.failure.empty(); ++i)
            writeWholeFile(corpusFramePath(dir, run.file, i), run.frames[i]);
    }
    headlessEglClose(&egl);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <library> <output dir> <scratch dir> <corpus riv dir or \"\">\n", argv[0]);
        return 2;
    }
    const BridgeLibrary library = loadBridgeLibrary(argv[1]);
    if (!library.missing.empty()) {
        std::fprintf(stderr, "cannot use the library: %s\n", library.missing.c_str());
        return 1;
    }
    const std::string outputDir = argv[2];
    TranscriptInputs inputs{argv[4], argv[3]};
    std::filesystem::create_directories(outputDir);
    std::filesystem::create_directories(inputs.scratchDir);
    MinimalJniEnv jni;
    for (const std::string& section : transcriptSections()) {
        std::ofstream out(outputDir + "/" + section + ".txt", std::ios::binary | std::ios::trunc);
        out << writeTranscriptSection(section, library.methods, jni, inputs);
    }
    writeDecodedImages(library.methods, jni, inputs.corpusRivDir, outputDir + "/images");
    writeTextLayouts(library.methods, jni, inputs.corpusRivDir, outputDir + "/fonts");
    return writeCorpusFrames(library.methods, jni, inputs.corpusRivDir, outputDir + "/frames") ? 0 : 1;
}

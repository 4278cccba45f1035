/*
 * Turns the bytes of one file into a filled DeepInspectRun. The bytes are read once, scanned for
 * embedded resources and a header, and then take one of two paths: a parse for files that start
 * with "RIVE", or a stream parse, a name scan and three probes for anything else. The stages share
 * one diagnostics object and write to separate fields of the run. The record tallies and counters
 * are left at zero here, since they are derived from these results afterwards.
 */
#include "deep_inspect/deep_inspect_stages.hpp"

#include "reports/report_text.hpp"

#include "rive_preview/probes/weight/rev_weight_probe.hpp"
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelvara::bridge::deep_inspect {

namespace {

using Clock = std::chrono::steady_clock;

// One stage line on stderr; the variable is read afresh for every line.
void profileLine(const char* stage, Clock::time_point start) {
    const char* flag = std::getenv("KELVARA_DEEP_INSPECT_PROFILE");
    if (flag == nullptr || std::strcmp(flag, "1") != 0)
        return;
    // Whole milliseconds are printed and the rest is cut off, so 1,999,999 ns shows as 1ms.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::fprintf(stderr, "quorlin-deep-inspect-profile %s=%lldms\n", stage,
                 static_cast<long long>(elapsed / 1000000));
}

// The size test must come first, because memcmp would read past the end of a file shorter than
// four bytes.
bool startsWithRive(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIVE", 4) == 0;
}

char lowerAscii(std::uint8_t c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// The word must be exactly four lower-case letters, as only the text is lowered. Writing the bound
// as start + 4 <= length keeps texts shorter than four bytes out of the loop without an unsigned
// subtraction that could wrap.
bool holdsWordIgnoringCase(const std::uint8_t* text, std::size_t length, const char* word) {
    for (std::size_t start = 0; start + 4 <= length; ++start) {
        std::size_t i = 0;
        while (i < 4 && lowerAscii(text[start + i]) == word[i])
            ++i;
        if (i == 4)
            return true;
    }
    return false;
}

bool holdsSkeletonWord(const std::uint8_t* text, std::size_t length) {
    return holdsWordIgnoringCase(text, length, "bone") || holdsWordIgnoringCase(text, length, "root") ||
           holdsWordIgnoringCase(text, length, "skin");
}

// Printable means ASCII 0x20 to 0x7E, so a name with a UTF-8 multibyte character is rejected.
bool allPrintable(const std::uint8_t* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < 0x20 || text[i] > 0x7E)
            return false;
    }
    return true;
}

// Each step reads the whole file again and none uses the result of an earlier one. The two
// name-anchor messages come last and are left out when their count is zero.
void runRevStages(DeepInspectRun& run, const std::vector<std::uint8_t>& bytes) {
    auto stageStart = Clock::now();
    run.records = rp::RuntimeRecordParser().parseRevLikeArtStream(bytes, run.diagnostics).records;
    profileLine("revArtStream", stageStart);

    stageStart = Clock::now();
    const NameAnchors anchors = countNameAnchors(bytes);
    run.meshNameAnchors = anchors.mesh;
    run.skeletonNameAnchors = anchors.skeleton;
    profileLine("revNameAnchors", stageStart);

    stageStart = Clock::now();
    run.weight = rp::RevWeightProbe().analyze(bytes, run.diagnostics);
    profileLine("revWeightProbe", stageStart);

    stageStart = Clock::now();
    run.keyframes = rp::RevKeyFrameProbe().analyze(bytes, run.diagnostics);
    profileLine("revKeyFrameProbe", stageStart);

    stageStart = Clock::now();
    run.signals = rp::RevSignalProbe().analyze(bytes, run.diagnostics);
    profileLine("revSignalProbe", stageStart);

    if (run.meshNameAnchors != 0) {
        run.diagnostics.info("deep_inspect.rev_name_anchor_mesh",
                             "rev full-file name-anchor scan found " + std::to_string(run.meshNameAnchors) +
                                 " length-prefixed Mesh object names");
    }
    if (run.skeletonNameAnchors != 0) {
        run.diagnostics.info("deep_inspect.rev_name_anchor_skeleton",
                             "rev full-file name-anchor scan found " + std::to_string(run.skeletonNameAnchors) +
                                 " skeleton-related names containing bone/root/skin");
    }
}

} // namespace

// Each position is tried as a one-byte length prefix, with no skip past a match. The bytes 04 4D
// 65 73 68 give one mesh anchor, while a space inside a longer name is itself tried as a length of
// 32, so overlapping names can each count.
NameAnchors countNameAnchors(const std::vector<std::uint8_t>& bytes) {
    NameAnchors anchors;
    const std::size_t size = bytes.size();
    if (size <= 4)
        return anchors;
    // The bound leaves room for the prefix and four text bytes, which is what makes the "Mesh"
    // comparison below stay in range.
    for (std::size_t p = 0; p + 5 <= size; ++p) {
        const std::size_t length = bytes[p];
        const std::uint8_t* text = bytes.data() + p + 1;
        if (length == 4 && std::memcmp(text, "Mesh", 4) == 0)
            ++anchors.mesh;
        // The length is checked against the bytes left after the prefix before the text is read;
        // the order of these conditions keeps both helpers inside the buffer.
        if (length >= 4 && length <= 80 && length <= size - p - 1 && allPrintable(text, length) &&
            holdsSkeletonWord(text, length))
            ++anchors.skeleton;
    }
    return anchors;
}

ResourceTallies tallyResources(const std::vector<rp::RevResourceBlock>& blocks, std::uint64_t fileSize) {
    ResourceTallies tallies;
    for (const auto& block : blocks) {
        // Testing the offset first keeps the subtraction from wrapping. With a 100-byte file, a
        // block at 90 of size 20 is skipped because only 10 bytes remain.
        if (!block.complete || block.offset > fileSize || block.size > fileSize - block.offset)
            continue;
        ++tallies.resourceBlocks;
        tallies.embeddedBytes += block.size;
        // Blocks of another kind still count in resourceBlocks and embeddedBytes.
        if (block.kind == "riff-webp") {
            ++tallies.webpImages;
            ++tallies.imageAssets;
        } else if (block.kind == "png") {
            ++tallies.pngImages;
            ++tallies.imageAssets;
        } else if (block.kind == "svg") {
            ++tallies.svgAssets;
        }
    }
    return tallies;
}

// The Rive flag wins if both flags are set.
std::string headerProfile(const rp::RuntimeHeaderInfo& header) {
    const std::string version = std::to_string(header.majorVersion) + "." + std::to_string(header.minorVersion);
    const std::string body = "/body=" + std::to_string(header.bodyOffset);
    if (header.isRive)
        return "RIVE/" + version + body;
    if (header.isRevLikeArt)
        return "REV-ART/" + version + "/marker=ART" + body;
    return "UNKNOWN/" + version + body;
}

DeepInspectRun runDeepInspectStages(const std::string& path) {
    const auto runStart = Clock::now();
    DeepInspectRun run;

    auto stageStart = Clock::now();
    const std::vector<std::uint8_t> bytes = readAllBytes(path);
    profileLine("readAllBytes", stageStart);

    // An empty buffer ends the inspection with an error, leaving the file kind and profile at
    // their "Unknown" defaults.
    if (bytes.empty()) {
        run.diagnostics.error("deep_inspect.read_failed", "unable to read file bytes for deep inspect");
    } else {
        stageStart = Clock::now();
        run.resources = tallyResources(rp::RevResourceReader().scanResources(bytes, run.diagnostics), bytes.size());
        profileLine("resources", stageStart);

        stageStart = Clock::now();
        run.header = rp::RuntimeHeaderTools().readHeader(bytes, run.diagnostics);
        run.profile = headerProfile(run.header);
        profileLine("runtimeHeader", stageStart);

        // The kind depends on the first four bytes alone, not on the parsed header, so a file
        // without them is treated as Rev even when its profile reads "UNKNOWN/...".
        if (startsWithRive(bytes)) {
            run.fileKind = kFileKindRive;
            stageStart = Clock::now();
            run.records = rp::RuntimeRecordParser().parse(bytes, run.diagnostics);
            profileLine("runtimeParse", stageStart);
        } else {
            run.fileKind = kFileKindRev;
            runRevStages(run, bytes);
        }

        // The warning is held back once the diagnostics are no longer ok, so a failed parse is not
        // also reported as a file without records.
        if (run.records.empty() && run.diagnostics.ok()) {
            run.diagnostics.warning("deep_inspect.no_runtime_records", "no runtime records were parsed from this file");
        }
    }

    profileLine("beforeJsonBuild", runStart);
    return run;
}

} // namespace kelvara::bridge::deep_inspect

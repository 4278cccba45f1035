#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include "rive_preview/rev/rev_resource_reader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::bridge::deep_inspect {

// Reads the file at path and runs the readers and, for files that do not
// start with "RIVE", the probes over it; writes a timing line per stage when
// KELVARA_DEEP_INSPECT_PROFILE is "1". Ends with the "beforeJsonBuild" line.
DeepInspectRun runDeepInspectStages(const std::string& path);

// Length-prefixed "Mesh" names, and printable length-prefixed names (4 to 80
// bytes) holding bone, root or skin in any case, at every byte position.
struct NameAnchors {
    std::uint64_t mesh = 0;
    std::uint64_t skeleton = 0;
};
NameAnchors countNameAnchors(const std::vector<std::uint8_t>& bytes);

// Tally of the complete in-file resource blocks of the scan.
ResourceTallies tallyResources(const std::vector<rp::RevResourceBlock>& blocks, std::uint64_t fileSize);

// "RIVE/1.2/body=9", "REV-ART/1.2/marker=ART/body=9" or "UNKNOWN/1.2/body=9".
std::string headerProfile(const rp::RuntimeHeaderInfo& header);

} // namespace kelvara::bridge::deep_inspect

#pragma once

// A fixed run of calls into the JNI library through MinimalJniEnv, written as
// text: the same run over the Linux and the Windows library must give the
// same text. Paths are used as given, so both runs see the same strings.

#include "bridge_library.hpp"
#include "minimal_jni_env.hpp"

#include <string>
#include <vector>

namespace kelvara::test {

struct TranscriptInputs {
    std::string corpusRivDir; // "" when the corpus is absent
    std::string scratchDir;   // fixtures and preview outputs are written here
};

// The sections, each a separate text so that a difference is found quickly.
const std::vector<std::string>& transcriptSections();

// One section's text; an unknown name gives "".
std::string writeTranscriptSection(const std::string& section, const BridgeMethods& bridge, MinimalJniEnv& jni,
                                   const TranscriptInputs& inputs);

} // namespace kelvara::test

/*
 * Replaces the output with the template bytes already in memory; if the template was not read, the
 * output keeps its former content.
 */
#include "rive_preview/pipeline/riv_template_copier.hpp"

namespace quorlin::rive_preview {

bool RivTemplateCopier::copyTemplate(const InputFile& templateFile, std::vector<std::uint8_t>& output,
                                     Diagnostics& diagnostics) const {
    if (!templateFile.require(diagnostics)) {
        return false;
    }
    output = templateFile.bytes();
    return true;
}

} // namespace quorlin::rive_preview

#include "rive_preview/pipeline/riv_template_copier.hpp"

#include "rive_preview/core/file_io.hpp"

namespace quorlin::rive_preview {

bool RivTemplateCopier::copyTemplate(const std::string& templatePath, const std::string& outputPath,
                                     Diagnostics& diagnostics) const {
    return FileIo::copyFileAtomic(templatePath, outputPath, diagnostics);
}

} // namespace quorlin::rive_preview

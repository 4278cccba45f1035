/*
 * Reads the source, the template and, when its path differs, the resource source into memory, then
 * lists their identities for the final write to check its target against.
 */
#include "rive_preview/pipeline/preview_inputs.hpp"

namespace quorlin::rive_preview {

PreviewInputs::PreviewInputs(const std::string& sourcePath, const std::string& templatePath,
                             const std::string& resourceSourcePath)
    : m_source(InputFile::read(sourcePath)),
      m_template(InputFile::read(templatePath)),
      m_resourceIsSource(resourceSourcePath.empty() || resourceSourcePath == sourcePath) {
    // Otherwise m_resource stays empty and resource() returns m_source, so one path is not read
    // twice.
    if (!m_resourceIsSource)
        m_resource = InputFile::read(resourceSourcePath);
}

std::vector<ProtectedInput> PreviewInputs::protectedInputs() const {
    std::vector<ProtectedInput> inputs;
    const auto add = [&](const InputFile& input, const char* code, const char* message) {
        // Without a known identity there is nothing to compare the output with, so such an input
        // is left out.
        if (input.file.identity.known)
            inputs.push_back({input.file.identity, code, message});
    };
    add(m_source, "template_guard.source_overwrite", "output path must not overwrite source");
    add(m_template, "template_guard.template_overwrite", "output path must not overwrite template");
    if (!m_resourceIsSource)
        add(m_resource, "template_guard.resource_source_overwrite", "output path must not overwrite resource source");
    return inputs;
}

} // namespace quorlin::rive_preview

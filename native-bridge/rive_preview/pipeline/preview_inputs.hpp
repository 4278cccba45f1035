#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/file_io.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/model/preview_plan.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// The preview's inputs, each read once before any stage runs. The resource
// source is the source itself when none is named.
class PreviewInputs {
public:
    PreviewInputs(const std::string& sourcePath, const std::string& templatePath,
                  const std::string& resourceSourcePath);
    static PreviewInputs of(const PreviewPlan& plan) {
        return PreviewInputs(plan.sourcePath, plan.templatePath, plan.resourceSourcePath);
    }

    const InputFile& source() const { return m_source; }
    const InputFile& templateFile() const { return m_template; }
    const InputFile& resource() const { return m_resourceIsSource ? m_source : m_resource; }
    // What the output must never replace, with the guard's error for each.
    std::vector<ProtectedInput> protectedInputs() const;

private:
    InputFile m_source;
    InputFile m_template;
    InputFile m_resource;
    bool m_resourceIsSource = false;
};

} // namespace quorlin::rive_preview

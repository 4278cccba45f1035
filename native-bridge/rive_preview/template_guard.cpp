/*
 * Refuses an output path that would land on one of the inputs. All paths are brought to one
 * absolute, normalized text form and then compared with the output and its temporary name; the
 * first clash is reported and ends the check.
 */
#include "rive_preview/template_guard.hpp"

#include <filesystem>

namespace quorlin::rive_preview {

namespace {

namespace fs = std::filesystem;

std::string normalizedPath(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    try {
        // Works on the text of the path, so the output need not exist yet: /a/b/../c becomes /a/c.
        return fs::absolute(fs::path(path)).lexically_normal().string();
    } catch (...) {
        // fs::absolute can throw, for example when the current directory cannot be determined; the
        // path is then normalized without being made absolute.
        return fs::path(path).lexically_normal().string();
    }
}

bool matches(const std::string& normalizedInput, const std::string& normalizedOutput) {
    // An input left empty normalizes to an empty string and clashes with nothing, so callers may
    // omit inputs.
    return !normalizedInput.empty() && normalizedInput == normalizedOutput;
}

} // namespace

bool TemplateGuard::checkOutputPath(const std::string& sourcePath, const std::string& templatePath,
                                    const std::string& outputPath, const std::string& resourceSourcePath,
                                    Diagnostics& diagnostics) const {
    // Checked first because appending ".tmp" to an empty path would give a real file name.
    if (outputPath.empty()) {
        diagnostics.error("template_guard.empty_output", "output path is empty");
        return false;
    }
    const std::string source = normalizedPath(sourcePath);
    const std::string templ = normalizedPath(templatePath);
    const std::string resource = normalizedPath(resourceSourcePath);
    const std::string output = normalizedPath(outputPath);
    // The atomic write first fills "<output>.tmp": that name must not be an
    // input either, or the input would be overwritten and then renamed away.
    const std::string outputTemp = normalizedPath(outputPath + ".tmp");

    if (matches(source, output) || matches(source, outputTemp)) {
        diagnostics.error("template_guard.source_overwrite", "output path must not overwrite source");
        return false;
    }
    if (matches(templ, output) || matches(templ, outputTemp)) {
        diagnostics.error("template_guard.template_overwrite", "output path must not overwrite template");
        return false;
    }
    if (matches(resource, output) || matches(resource, outputTemp)) {
        diagnostics.error("template_guard.resource_source_overwrite",
                          "output path must not overwrite resource source");
        return false;
    }
    return true;
}

} // namespace quorlin::rive_preview

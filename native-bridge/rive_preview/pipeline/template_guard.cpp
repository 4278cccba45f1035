/*
 * Refuses an output path that would land on the source, the template or the resource source. Each
 * input is compared with the output and its temporary name, first by normalised spelling and then
 * by file identity. The spelling test also works for files that do not exist yet, while the
 * identity test sees through links. Inputs are tested in a fixed order and the first match reports
 * its own error and ends the check.
 */
#include "rive_preview/pipeline/template_guard.hpp"

#include <filesystem>

namespace quorlin::rive_preview {

namespace {

namespace fs = std::filesystem;

// Works on the text alone and does not resolve links: "/a/b/../c.riv" becomes "/a/c.riv". An empty
// path stays empty, so an input that was not given cannot turn into the current folder.
std::string normalizedPath(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    try {
        return fs::absolute(fs::path(path)).lexically_normal().string();
    } catch (...) {
        // Making a path absolute can throw, for example when the current folder cannot be read.
        // The spelling is then normalised as given, and a relative path stays relative.
        return fs::path(path).lexically_normal().string();
    }
}

bool matches(const std::string& normalizedInput, const std::string& normalizedOutput) {
    return !normalizedInput.empty() && normalizedInput == normalizedOutput;
}

// Two existing names of one file (device and inode), however they are spelt:
// through a linked folder, an absolute alias, a /proc alias or a hard link.
bool sameFile(const std::string& input, const std::string& output) {
    if (input.empty())
        return false;
    std::error_code ec;
    // The error code overload reports a missing file without throwing, and such an error counts as
    // no match. That is the normal case for an output not yet created.
    return fs::equivalent(fs::path(input), fs::path(output), ec) && !ec;
}

// Writing the output first fills "<output>.tmp" and then renames it over the
// output, so neither name may reach the input.
bool overwrites(const std::string& input, const std::string& output, const std::string& outputTemp,
                const std::string& inputPath, const std::string& outputPath, const std::string& outputTempPath) {
    // The spelling tests take normalised paths and the identity tests take the caller's own, so
    // the two sets of arguments must not be swapped.
    return matches(input, output) || matches(input, outputTemp) || sameFile(inputPath, outputPath) ||
           sameFile(inputPath, outputTempPath);
}

} // namespace

bool TemplateGuard::checkOutputPath(const std::string& sourcePath, const std::string& templatePath,
                                    const std::string& outputPath, const std::string& resourceSourcePath,
                                    Diagnostics& diagnostics) const {
    if (outputPath.empty()) {
        diagnostics.error("template_guard.empty_output", "output path is empty");
        return false;
    }
    const std::string source = normalizedPath(sourcePath);
    const std::string templ = normalizedPath(templatePath);
    const std::string resource = normalizedPath(resourceSourcePath);
    const std::string output = normalizedPath(outputPath);
    const std::string outputTempPath = outputPath + ".tmp";
    const std::string outputTemp = normalizedPath(outputTempPath);

    // With output "a.riv", a source named "a.riv.tmp" is refused here too.
    if (overwrites(source, output, outputTemp, sourcePath, outputPath, outputTempPath)) {
        diagnostics.error("template_guard.source_overwrite", "output path must not overwrite source");
        return false;
    }
    if (overwrites(templ, output, outputTemp, templatePath, outputPath, outputTempPath)) {
        diagnostics.error("template_guard.template_overwrite", "output path must not overwrite template");
        return false;
    }
    if (overwrites(resource, output, outputTemp, resourceSourcePath, outputPath, outputTempPath)) {
        diagnostics.error("template_guard.resource_source_overwrite",
                          "output path must not overwrite resource source");
        return false;
    }
    return true;
}

} // namespace quorlin::rive_preview

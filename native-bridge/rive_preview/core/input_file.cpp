/*
 * Reads an input once and keeps the outcome, so each later require() judges the stored result and
 * never goes back to the file.
 */
#include "rive_preview/core/input_file.hpp"

#include "rive_preview/core/file_io.hpp"

namespace quorlin::rive_preview {

InputFile InputFile::read(const std::string& path) {
    InputFile input;
    input.path = path;
    input.file = readWholeFile(path);
    return input;
}

bool InputFile::require(Diagnostics& diagnostics) const {
    if (file.ok())
        return true;
    FileIo::reportReadFailure(path, file.failure, diagnostics);
    return false;
}

} // namespace quorlin::rive_preview

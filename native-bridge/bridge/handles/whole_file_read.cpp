#include "handles/whole_file_read.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

namespace kelvara::bridge {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
    // Checked before opening: opening a FIFO would block, and a directory
    // opens but reports a bogus size.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return std::nullopt;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return std::nullopt;
    return readOpenedFile(file.get());
}

std::vector<std::uint8_t> readOpenedFile(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return {};
    const long size = std::ftell(file);
    if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    // A short read leaves the rest zero, which the import then rejects.
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    static_cast<void>(read);
    return bytes;
}

} // namespace kelvara::bridge

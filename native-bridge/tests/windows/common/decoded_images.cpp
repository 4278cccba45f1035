/*
 * Sorts encoded pictures by their leading bytes and keeps an index of them as tab-separated text.
 * The writer and the reader of the index share one column order, source, kind, stem, width,
 * height, so a change to one needs the same change in the other. The whole-file helpers move raw
 * bytes to and from the files that a stem names.
 */
#include "decoded_images.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelvara::test {

std::string imageKind(const std::vector<std::uint8_t>& bytes) {
    // The size test comes before memcmp, so input shorter than offset plus magic is a mismatch and
    // is not read past its end.
    auto startsWith = [&](const char* magic, std::size_t offset) {
        const std::size_t n = std::strlen(magic);
        return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
    };
    if (startsWith("\x89PNG", 0))
        return "png";
    if (startsWith("\xFF\xD8\xFF", 0))
        return "jpeg";
    // RIFF is a container for other formats too, so the tag at offset 8 must also match.
    if (startsWith("RIFF", 0) && startsWith("WEBP", 8))
        return "webp";
    return "";
}

void writeDecodedImageIndex(const std::string& dir, const std::vector<DecodedImageEntry>& entries) {
    std::ofstream out(dir + "/index.tsv", std::ios::trunc);
    for (const DecodedImageEntry& entry : entries)
        out << entry.source << '\t' << entry.kind << '\t' << entry.stem << '\t' << entry.width << '\t' << entry.height
            << '\n';
}

std::vector<DecodedImageEntry> readDecodedImageIndex(const std::string& dir) {
    std::vector<DecodedImageEntry> entries;
    std::ifstream in(dir + "/index.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        DecodedImageEntry entry;
        std::string width;
        std::string height;
        // A line with fewer than five fields is skipped; height takes the rest of the line. For
        // example "a.riv#0", "png", "0", "64", "32" gives a 64 by 32 entry.
        if (std::getline(fields, entry.source, '\t') && std::getline(fields, entry.kind, '\t') &&
            std::getline(fields, entry.stem, '\t') && std::getline(fields, width, '\t') && std::getline(fields, height)) {
            entry.width = std::stoi(width);
            entry.height = std::stoi(height);
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    // Binary mode keeps Windows from translating line ends inside the data. A file that can't be
    // opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace kelvara::test

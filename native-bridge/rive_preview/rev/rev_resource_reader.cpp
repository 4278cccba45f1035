#include "rive_preview/rev/rev_resource_reader.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace quorlin::rive_preview {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kSvgSearchWindow = 200000;

bool matchesAt(const Bytes& bytes, std::uint64_t at, const char* text, std::size_t length) {
    return at + length <= bytes.size() && std::memcmp(bytes.data() + at, text, length) == 0;
}

std::uint32_t readU32Be(const Bytes& bytes, std::uint64_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
}

std::uint32_t readU32Le(const Bytes& bytes, std::uint64_t at) {
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
           (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

// Outcome of a PNG chunk walk from one chunk position: where the IEND frame
// ends, or that the input ran out first.
struct PngWalkEnd {
    bool complete = false;
    std::uint64_t end = 0;
};

// Walks PNG chunk chains. The rest of a walk depends only on the chunk
// position reached, so positions already walked are remembered: signatures
// hidden in chunk data can make many walks share one long chain, which would
// otherwise cost the square of the file size.
class PngChunkWalker {
public:
    explicit PngChunkWalker(const Bytes& bytes) : m_bytes(bytes) {}

    PngWalkEnd walkFrom(std::uint64_t position) {
        const std::uint64_t n = m_bytes.size();
        m_path.clear();
        PngWalkEnd result;
        std::uint64_t p = position;
        for (;;) {
            if (const auto known = m_known.find(p); known != m_known.end()) {
                result = known->second;
                break;
            }
            if (p + 12 > n) {
                break;
            }
            m_path.push_back(p);
            // 64-bit arithmetic: a length near 2^32 moves the walk past the end
            // instead of wrapping around.
            const std::uint64_t next = p + 12 + readU32Be(m_bytes, p);
            if (std::memcmp(m_bytes.data() + p + 4, "IEND", 4) == 0) {
                result = {true, next};
                break;
            }
            p = next;
        }
        for (const std::uint64_t visited : m_path) {
            m_known.emplace(visited, result);
        }
        return result;
    }

private:
    const Bytes& m_bytes;
    std::unordered_map<std::uint64_t, PngWalkEnd> m_known;
    std::vector<std::uint64_t> m_path;
};

// First closing svg tag at or after a position. Queries come with ascending
// positions, so the last answer is reused while it still lies ahead and every
// byte is searched at most once: a file full of opening tags stays linear.
class SvgCloseFinder {
public:
    explicit SvgCloseFinder(const Bytes& bytes) : m_bytes(bytes) {}

    // Position of the first "</svg>" whose six bytes fit in the input and
    // that starts at or after `from`; false when there is none.
    bool firstFrom(std::uint64_t from, std::uint64_t& found) {
        if (m_exhausted) {
            return false;
        }
        if (!m_haveCached || m_cached < from) {
            m_haveCached = search(std::max(from, m_searchedUpTo), m_cached);
            if (!m_haveCached) {
                m_exhausted = true;
                return false;
            }
        }
        found = m_cached;
        return true;
    }

private:
    bool search(std::uint64_t from, std::uint64_t& found) {
        static const char kClose[] = "</svg>";
        const std::uint64_t n = m_bytes.size();
        std::uint64_t at = from;
        while (at + 6 <= n) {
            const void* lt = std::memchr(m_bytes.data() + at, '<', std::size_t(n - 5 - at));
            if (lt == nullptr) {
                break;
            }
            at = std::uint64_t(static_cast<const std::uint8_t*>(lt) - m_bytes.data());
            if (std::memcmp(m_bytes.data() + at, kClose, 6) == 0) {
                found = at;
                m_searchedUpTo = at;
                return true;
            }
            ++at;
        }
        m_searchedUpTo = n;
        return false;
    }

    const Bytes& m_bytes;
    std::uint64_t m_cached = 0;
    std::uint64_t m_searchedUpTo = 0;
    bool m_haveCached = false;
    bool m_exhausted = false;
};

} // namespace

std::vector<RevResourceBlock> RevResourceReader::scanResources(const std::vector<std::uint8_t>& bytes,
                                                               Diagnostics& /*diagnostics*/) const {
    static const std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

    std::vector<RevResourceBlock> blocks;
    const std::uint64_t n = bytes.size();
    PngChunkWalker pngWalker(bytes);
    SvgCloseFinder svgCloses(bytes);

    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint8_t lead = bytes[i];
        if (lead == 0x89) {
            if (i + 8 <= n && std::memcmp(bytes.data() + i, kPngSignature, 8) == 0) {
                const PngWalkEnd end = pngWalker.walkFrom(i + 8);
                blocks.push_back({i, "png", end.complete ? end.end - i : 0, end.complete, std::string()});
            }
        } else if (lead == 'R') {
            if (i + 12 <= n && matchesAt(bytes, i, "RIFF", 4)) {
                const std::uint64_t size = std::uint64_t(readU32Le(bytes, i + 4)) + 8;
                std::string form(reinterpret_cast<const char*>(bytes.data() + i + 8), 4);
                const bool webp = form == "WEBP";
                blocks.push_back({i, webp ? "riff-webp" : "riff", size, true, std::move(form)});
            }
        } else if (lead == '<') {
            if (i + 10 <= n && matchesAt(bytes, i, "<svg", 4)) {
                std::uint64_t close = 0;
                if (svgCloses.firstFrom(i + 4, close) && close <= i + kSvgSearchWindow) {
                    blocks.push_back({i, "svg", close + 6 - i, true, std::string()});
                }
            }
        }
    }
    // Appended in offset order already; sorting millions of blocks of a
    // hostile file again would only cost time and a second copy.
    const auto byOffset = [](const RevResourceBlock& a, const RevResourceBlock& b) { return a.offset < b.offset; };
    if (!std::is_sorted(blocks.begin(), blocks.end(), byOffset)) {
        std::stable_sort(blocks.begin(), blocks.end(), byOffset);
    }
    return blocks;
}

RevSection RevResourceReader::buildSection(const std::vector<RevResourceBlock>& blocks) const {
    RevSection section;
    section.name = "resources";
    section.title = "embeddedResources";
    section.level = EvidenceLevel::verified;
    section.attributes["source"] = "RevResourceReader";
    section.attributes["resourceCount"] = std::to_string(blocks.size());
    section.fields.reserve(blocks.size());
    for (const RevResourceBlock& block : blocks) {
        RevFieldCandidate field;
        field.name = "embeddedResource";
        field.offset = block.offset;
        field.value = block.kind;
        field.level = EvidenceLevel::verified;
        field.attributes["kind"] = block.kind;
        field.attributes["size"] = block.complete ? std::to_string(block.size) : std::string();
        field.attributes["detail"] = block.detail;
        section.fields.push_back(std::move(field));
    }
    return section;
}

} // namespace quorlin::rive_preview

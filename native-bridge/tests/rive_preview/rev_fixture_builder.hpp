#pragma once

// Builds synthetic revision-file bytes for the .rev reader tests: headers,
// length-prefixed names, and embedded PNG, RIFF and SVG blocks.

#include "rive/core/var_uint_codec.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace kelvara::test {

class RevFixture {
public:
    using Bytes = std::vector<std::uint8_t>;

    RevFixture& raw(std::initializer_list<int> values) {
        for (const int value : values) {
            m_bytes.push_back(static_cast<std::uint8_t>(value));
        }
        return *this;
    }
    RevFixture& raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    RevFixture& text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    RevFixture& fill(std::size_t count, std::uint8_t value = 0) {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    // Pads with `value` up to an absolute offset.
    RevFixture& padTo(std::size_t offset, std::uint8_t value = 0) {
        if (m_bytes.size() < offset) {
            fill(offset - m_bytes.size(), value);
        }
        return *this;
    }
    RevFixture& varint(std::uint64_t value) {
        rive::var_uint::append(m_bytes, value);
        return *this;
    }
    RevFixture& u32le(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    RevFixture& u32be(std::uint32_t value) {
        for (int i = 3; i >= 0; --i) {
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    // A name the way the editor stores it: length byte (or L, 0x01 from 128 on), then the text.
    RevFixture& name(const std::string& text) {
        if (text.size() >= 128) {
            raw({static_cast<int>(text.size()), 0x01});
        } else {
            raw({static_cast<int>(text.size())});
        }
        return this->text(text);
    }
    // A property key varint followed by a name: a record field.
    RevFixture& keyedName(std::uint64_t key, const std::string& text) { return varint(key).name(text); }
    // Rev-like header: versions, file id and a length-prefixed marker.
    RevFixture& revHeader(std::uint64_t major, std::uint64_t minor, std::uint64_t fileId,
                          const std::string& marker = "ART") {
        varint(major).varint(minor).varint(fileId).varint(marker.size());
        return text(marker);
    }
    RevFixture& pngSignature() { return raw({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}); }
    RevFixture& pngChunk(const std::string& type, const Bytes& data) {
        u32be(static_cast<std::uint32_t>(data.size()));
        text(type);
        raw(data);
        return u32be(0xAE426082);  // the CRC is never checked
    }
    // A complete, valid 1x1 RGBA PNG of 67 bytes.
    RevFixture& png1x1() {
        return raw({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});
    }
    // "RIFF", the declared size and the form; the payload is not written.
    RevFixture& riffHeader(std::uint32_t declaredSize, const std::string& form = "WEBP") {
        text("RIFF");
        u32le(declaredSize);
        return text(form);
    }
    // A minimal lossless WebP whose declared size matches the bytes written.
    RevFixture& webpMinimal() {
        riffHeader(4 + 8 + 6);
        text("VP8L");
        u32le(6);
        return raw({0x2F, 0x00, 0x00, 0x00, 0x00, 0x00});
    }
    RevFixture& svg(const std::string& body = "") { return text("<svg>" + body + "</svg>"); }

    std::size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// A file in the system's temporary folder, removed when the object goes.
class TempRevFile {
public:
    explicit TempRevFile(const std::vector<std::uint8_t>& bytes, const std::string& stem = "fixture") {
        // Test cases may run as parallel processes: the name must not collide.
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("kelvara_rev_" + stem + "_" + std::to_string(random()) + std::to_string(random()) + ".rev");
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempRevFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TempRevFile(const TempRevFile&) = delete;
    TempRevFile& operator=(const TempRevFile&) = delete;

    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace kelvara::test

// Runs the runtime header reader, the record stream parser (both entries) and
// the revision document reader over corpus files cut short or with flipped
// bytes, random buffers, and valid headers followed by random records. Built
// with AddressSanitizer: each input is an exactly sized heap copy, so a read
// past the end is reported.
#include "rive_preview/rev/rev_reader.hpp"
#include "rive_preview/runtime_stream/runtime_header_tools.hpp"
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "support/corpus.hpp"

#include "rive/core/var_uint_codec.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quorlin::rive_preview;
namespace fs = std::filesystem;

bool endsComplete(const Diagnostics& diagnostics) {
    return !diagnostics.entries().empty() && diagnostics.entries().back().code == "runtime_record_parser.complete";
}

// Each record must be a slice of the input it was read from.
void expectRecordsInside(const std::vector<RuntimeRecord>& records, const std::vector<std::uint8_t>& bytes,
                         std::uint64_t lowest) {
    for (const RuntimeRecord& record : records) {
        ASSERT_GE(record.offset, lowest);
        ASSERT_LE(record.offset, bytes.size());
        ASSERT_LE(record.byteLength, bytes.size() - record.offset);
        ASSERT_EQ(record.rawBytes.size(), record.byteLength);
        ASSERT_TRUE(record.byteLength == 0 ||
                    std::memcmp(record.rawBytes.data(), bytes.data() + record.offset, record.byteLength) == 0);
        for (const auto& [key, raw] : record.rawProperties) {
            ASSERT_LE(raw.size(), record.byteLength) << "property " << key;
        }
    }
}

void runReaders(const std::vector<std::uint8_t>& source) {
    // Exactly sized copy: capacity equals size, so one byte too far is an overflow.
    const std::vector<std::uint8_t> bytes(source.begin(), source.end());

    Diagnostics headerDiagnostics;
    const RuntimeHeaderInfo header = RuntimeHeaderTools().readHeader(bytes, headerDiagnostics);
    // A header is complete exactly when nothing went wrong reading it.
    EXPECT_EQ(headerDiagnostics.ok(), header.headerSize != 0);
    EXPECT_LE(header.headerSize, bytes.size());
    EXPECT_EQ(header.bodyOffset, header.headerSize);
    EXPECT_LE(header.fieldTypes.size(), header.tocKeys.size());
    EXPECT_FALSE(header.isRive && header.isRevLikeArt);

    Diagnostics parseDiagnostics;
    const std::vector<RuntimeRecord> records = RuntimeRecordParser().parse(bytes, parseDiagnostics);
    // Every early exit leaves an error; a clean parse ends with the completion note.
    if (parseDiagnostics.ok()) {
        EXPECT_TRUE(endsComplete(parseDiagnostics));
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "RIVE", 4) != 0) {
        EXPECT_FALSE(parseDiagnostics.ok());
        EXPECT_TRUE(records.empty());
    }
    expectRecordsInside(records, bytes, 4);

    Diagnostics revDiagnostics;
    const RuntimeParseResult result = RuntimeRecordParser().parseRevLikeArtStream(bytes, revDiagnostics);
    if (!result.isRevLikeArt) {
        EXPECT_FALSE(revDiagnostics.ok());
        EXPECT_TRUE(result.records.empty());
    }
    if (result.succeeded) {
        EXPECT_FALSE(result.records.empty());
        EXPECT_TRUE(revDiagnostics.ok());
    }
    EXPECT_LE(result.bodyOffset, bytes.size());
    expectRecordsInside(result.records, bytes, result.bodyOffset);
}

void appendVarUint(std::vector<std::uint8_t>& out, std::uint64_t value) { rive::var_uint::append(out, value); }

// Records shaped like the real stream (type key, key/value pairs, 0 key) with
// values whose width or declared length may not match the key's type.
void appendRandomRecords(std::vector<std::uint8_t>& out, std::mt19937& random) {
    const int count = static_cast<int>(random() % 40);
    for (int r = 0; r < count; ++r) {
        appendVarUint(out, random() % 4 == 0 ? random() % 700 : 1 + random() % 40);
        const int properties = static_cast<int>(random() % 6);
        for (int p = 0; p < properties; ++p) {
            appendVarUint(out, 1 + random() % 400);
            switch (random() % 5) {
                case 0:
                    appendVarUint(out, random());
                    break;
                case 1:
                    for (int i = 0; i < 4; ++i) {
                        out.push_back(static_cast<std::uint8_t>(random()));
                    }
                    break;
                case 2: {
                    const std::uint64_t length = random() % 12;
                    appendVarUint(out, length);
                    for (std::uint64_t i = 0; i < length; ++i) {
                        out.push_back(static_cast<std::uint8_t>('a' + random() % 26));
                    }
                    break;
                }
                case 3: // a length that runs past any input
                    appendVarUint(out, 0xFFFFFFFFFFFFull + random());
                    break;
                default:
                    out.push_back(static_cast<std::uint8_t>(random()));
                    break;
            }
        }
        if (random() % 8 != 0) {
            out.push_back(0);
        }
    }
}

std::vector<std::uint8_t> validRiveHeader(std::mt19937& random) {
    std::vector<std::uint64_t> keys;
    std::map<std::uint64_t, RuntimeFieldType> types;
    const int count = static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t key = 1 + random() % 800;
        if (types.emplace(key, static_cast<RuntimeFieldType>(random() % 4)).second) {
            keys.push_back(key);
        }
    }
    Diagnostics diagnostics;
    const RuntimeHeaderTools tools;
    std::vector<std::uint8_t> header = tools.writeRiveHeader(7, random() % 3, random(), keys, types, diagnostics);
    // The written header reads back as written.
    const RuntimeHeaderInfo info = tools.readHeader(header, diagnostics);
    EXPECT_TRUE(diagnostics.ok());
    EXPECT_EQ(info.headerSize, header.size());
    EXPECT_EQ(info.tocKeys, keys);
    EXPECT_EQ(info.fieldTypes, types);
    return header;
}

std::vector<std::uint8_t> validRevLikeHeader(std::mt19937& random) {
    std::vector<std::uint8_t> header;
    appendVarUint(header, random() % 20);
    appendVarUint(header, random() % 20);
    appendVarUint(header, random());
    const std::string marker = random() % 4 == 0 ? "ARTBOARD" : "ART";
    appendVarUint(header, marker.size());
    header.insert(header.end(), marker.begin(), marker.end());
    return header;
}

std::vector<std::uint8_t> flipped(std::vector<std::uint8_t> bytes, std::mt19937& random) {
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips && !bytes.empty(); ++i) {
        // Half the flips land in the header and first records, where they change the most.
        const std::size_t span = random() % 2 == 0 ? std::min<std::size_t>(bytes.size(), 64) : bytes.size();
        bytes[random() % span] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    return bytes;
}

TEST(RecordStreamFuzz, RandomBuffersWithAFixedSeed) {
    std::mt19937 random(0x7EC0D5);
    static const std::uint8_t alphabet[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x17, 0x19, 0x1A,
                                            0x41, 0x52, 0x54, 0x7F, 0x80, 0x81, 0xFF};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 512);
        const bool dense = round % 2 == 0;
        for (auto& b : bytes) {
            b = dense ? alphabet[random() % sizeof(alphabet)] : static_cast<std::uint8_t>(random());
        }
        // Every fourth buffer carries the magic so the runtime path runs past it.
        if (round % 4 == 1 && bytes.size() >= 4) {
            std::memcpy(bytes.data(), "RIVE", 4);
        }
        runReaders(bytes);
    }
}

TEST(RecordStreamFuzz, ValidHeadersFollowedByRandomRecords) {
    std::mt19937 random(0xA27B0D1);
    std::size_t parsedRecords = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::uint8_t> bytes = round % 2 == 0 ? validRiveHeader(random) : validRevLikeHeader(random);
        appendRandomRecords(bytes, random);
        runReaders(bytes);
        Diagnostics diagnostics;
        parsedRecords += round % 2 == 0 ? RuntimeRecordParser().parse(bytes, diagnostics).size()
                                        : RuntimeRecordParser().parseRevLikeArtStream(bytes, diagnostics).records.size();
        // Every prefix of a few of them, to hit each cut inside a record.
        if (round % 100 == 0) {
            for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
                runReaders(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            }
        }
    }
    // The generated streams really reach the record loop.
    EXPECT_GT(parsedRecords, 1000u);
}

TEST(RecordStreamFuzz, CorpusFilesTruncatedAndFlipped) {
    KELVARA_REQUIRE_CORPUS();
    std::mt19937 random(20261217);
    for (const auto& path : kelvara::test::corpusRivFiles()) {
        SCOPED_TRACE(path.string());
        const std::vector<unsigned char> file = kelvara::test::readFileBytes(path);
        const std::vector<std::uint8_t> bytes(file.begin(), file.end());
        runReaders(bytes);
        for (int i = 0; i < 2 && !bytes.empty(); ++i) {
            const std::size_t cut = random() % bytes.size();
            runReaders(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            runReaders(flipped(bytes, random));
        }
    }
}

// The document reader only takes a path, so a small number of inputs go
// through temporary files.
class RecordStreamDocumentFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("record_stream_fuzz_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void readDocument(const std::vector<std::uint8_t>& bytes) {
        const fs::path path = dir / ("input" + std::to_string(counter++) + ".riv");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        Diagnostics diagnostics;
        const RevDocument document = RevReader().readDocument(path.string(), diagnostics);
        EXPECT_EQ(document.fileSize, bytes.size());
        EXPECT_FALSE(document.sections.empty());
        fs::remove(path);
    }

    fs::path dir;
    int counter = 0;
};

TEST_F(RecordStreamDocumentFuzz, RandomAndGeneratedBuffers) {
    std::mt19937 random(0xD0C5);
    for (int round = 0; round < 24; ++round) {
        std::vector<std::uint8_t> bytes;
        if (round % 3 == 0) {
            bytes.resize(random() % 2048);
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
        } else {
            bytes = round % 3 == 1 ? validRiveHeader(random) : validRevLikeHeader(random);
            appendRandomRecords(bytes, random);
        }
        readDocument(bytes);
    }
}

TEST_F(RecordStreamDocumentFuzz, CorpusFilesTruncatedAndFlipped) {
    KELVARA_REQUIRE_CORPUS();
    std::mt19937 random(0xD0C6);
    const std::vector<fs::path> files = kelvara::test::corpusRivFiles();
    // A handful of files spread over the corpus keeps the file round trips few.
    for (std::size_t i = 0; i < files.size(); i += std::max<std::size_t>(1, files.size() / 8)) {
        SCOPED_TRACE(files[i].string());
        const std::vector<unsigned char> file = kelvara::test::readFileBytes(files[i]);
        const std::vector<std::uint8_t> bytes(file.begin(), file.end());
        if (bytes.empty()) {
            continue;
        }
        readDocument(std::vector<std::uint8_t>(bytes.begin(),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(random() % bytes.size())));
        readDocument(flipped(bytes, random));
    }
}

} // namespace

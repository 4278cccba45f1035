/*
 * Runs the writer that turns a rev-like ART stream into a RIVE file and compares its output byte
 * for byte. A plan names a source in a scratch folder and an output path; the writer parses the
 * source, builds a RIVE header listing the property keys found, appends the body unchanged and
 * tries a Rive import before the output appears. The tests cover the header layout, the order of
 * the diagnostics and the inputs for which no output may exist.
 */
#include "rive_preview/pipeline/runtime_stream_writer.hpp"

#include "preview_fixture.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::codesOf;
using kelvara::test::fileExists;
using kelvara::test::readBytes;
using kelvara::test::revLikeArt;
using kelvara::test::ScratchDir;

namespace {

using Codes = std::vector<std::string>;

class RuntimeStreamWriterTest : public ::testing::Test {
protected:
    // Writes the source bytes to disk and returns a plan for them. The names are fixed, so a
    // second call in the same test reuses the same source and output paths, as the loop in
    // TypeWordsPackFourKeysEach does.
    PreviewPlan plan(const Bytes& source) {
        PreviewPlan p;
        p.sourcePath = scratch.write("source.rev", source);
        p.outputPath = scratch.path("out/preview.riv");
        p.allowWrite = true;
        return p;
    }

    ScratchDir scratch;
};

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

rive::rcp<rive::File> importBytes(const Bytes& bytes, rive::Factory* factory) {
    // Starts as malformed so that an import that never sets the result fails the check. EXPECT is
    // used because gtest's ASSERT macros cannot return from a function that returns a value.
    rive::ImportResult result = rive::ImportResult::malformed;
    auto file = rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()), factory, &result);
    EXPECT_EQ(result, rive::ImportResult::success);
    return file;
}

} // namespace

TEST_F(RuntimeStreamWriterTest, WrapsTheUnchangedBodyBehindARiveHeader) {
    const Bytes body = kelvara::test::importableBody();
    const PreviewPlan p = plan(revLikeArt(body, 5));
    Diagnostics d;
    ASSERT_TRUE(kelvara::test::writeRuntimeStream(p, d));

    // Keys 4 (string), 7 and 8 (floats): one type word 0b101001.
    const Bytes header = {'R', 'I', 'V', 'E', 7, 2, 5, 4, 7, 8, 0, 0x29, 0, 0, 0};
    // After the four letters come version 7 and 2, file id 5, the keys 4, 7 and 8, a 0 that ends
    // the key list, and the little-endian type word. Each key takes two bits from the low end: 01
    // for the string, then 10 and 10 for the floats, giving 0x29.
    const Bytes written = readBytes(p.outputPath);
    EXPECT_EQ(written, concat(header, body));
    // The temporary file must be gone once the output is in place.
    EXPECT_FALSE(fileExists(p.outputPath + ".tmp"));

    ASSERT_EQ(codesOf(d), (Codes{"runtime_record_parser.rev_like_art_probe", "runtime_stream_writer.wrapped"}));
    EXPECT_EQ(d.entries()[1].message,
              "rev-like ART runtime stream wrapped as RIVE candidate: records=2 tocKeys=3 skippedOutOfRangeKeys=0 "
              "bodyOffset=7");

    // The written file is a runtime file in its own right.
    rive::NoOpFactory factory;
    // The factory is declared before the file, so it is destroyed after it.
    const auto file = importBytes(written, &factory);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->artboardCount(), 1u);
    EXPECT_EQ(file->fileId(), 5u);
    EXPECT_EQ(file->artboard()->name(), "A");
}

TEST_F(RuntimeStreamWriterTest, TypeWordsPackFourKeysEach) {
    struct Case {
        const char* label;
        Bytes body;
        Bytes header;
    };
    // In the second case keys 4, 5, 7 and 8 give 01, 00, 10 and 10 from the low end, which is
    // 0xA1, and key 13 starts a new word with 0x02. A word is four bytes long but carries only
    // four keys, in its low byte. Keys are listed in ascending order, although key 5 comes after 7
    // and 8 in the body.
    const Case cases[] = {
        {"a name (key 4) and a float x (key 13)",
         {0x17, 0x00, 0x01, 0x04, 0x01, 'A', 0x0D, 0x80, 0x80, 0x80, 0x42, 0x00},
         {0x52, 0x49, 0x56, 0x45, 0x07, 0x02, 0x05, 0x04, 0x0D, 0x00, 0x09, 0x00, 0x00, 0x00}},
        {"five keys: the fifth alone in a second word",
         {0x17, 0x00, 0x01, 0x04, 0x01, 'A', 0x07, 0x80, 0x80, 0x80, 0x42, 0x08, 0x80, 0x80, 0x80, 0x42, 0x00,
          0x02, 0x05, 0x00, 0x0D, 0x80, 0x80, 0x80, 0x42, 0x00},
         {0x52, 0x49, 0x56, 0x45, 0x07, 0x02, 0x05, 0x04, 0x05, 0x07, 0x08, 0x0D, 0x00, 0xA1, 0x00, 0x00, 0x00, 0x02,
          0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The expected headers hold file id 5, so the source has to be built with the same id.
        const PreviewPlan p = plan(revLikeArt(c.body, 5));
        Diagnostics d;
        ASSERT_TRUE(kelvara::test::writeRuntimeStream(p, d)) << codesOf(d).back();
        EXPECT_EQ(readBytes(p.outputPath), concat(c.header, c.body));
    }
}

TEST_F(RuntimeStreamWriterTest, RecordsWithoutPropertiesGiveNoTypeWord) {
    const PreviewPlan p = plan(revLikeArt({0x17, 0x00, 0x01, 0x00}, 300));
    Diagnostics d;
    ASSERT_TRUE(kelvara::test::writeRuntimeStream(p, d));
    // File id 300 takes two varint bytes: 0xAC gives 44 and 0x02 gives 2 * 128. The 0x00 after it
    // ends an empty key list, and the body follows at once with no type word between them.
    EXPECT_EQ(readBytes(p.outputPath), (Bytes{'R', 'I', 'V', 'E', 7, 2, 0xAC, 0x02, 0x00, 0x17, 0x00, 0x01, 0x00}));
}

TEST_F(RuntimeStreamWriterTest, OutOfRangeKeyIsCountedLeftInTheBodyAndFailsThePreflight) {
    // Key 65536 on the artboard: not declared, so the runtime cannot skip it.
    const PreviewPlan p = plan(revLikeArt({0x17, 0x00, 0x01, 0x80, 0x80, 0x04, 0x01, 0x00}));
    Diagnostics d;
    EXPECT_FALSE(kelvara::test::writeRuntimeStream(p, d));
    EXPECT_EQ(codesOf(d), (Codes{"runtime_record_parser.rev_like_art_probe", "runtime_stream_writer.import_failed"}));
    EXPECT_EQ(d.entries()[1].message, "wrapped runtime stream failed Rive import preflight");
    // The import is tried before the output is put in place, so a failed one leaves no file
    // behind.
    EXPECT_FALSE(fileExists(p.outputPath));
}

TEST_F(RuntimeStreamWriterTest, Refusals) {
    {
        const PreviewPlan p = plan({'R', 'I', 'V', 'E', 7, 0, 1, 0, 0x17, 0});
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeRuntimeStream(p, d));
        // Only the last code is checked, so this case does not fix what the parser may report
        // before the writer refuses.
        EXPECT_EQ(codesOf(d).back(), "runtime_stream_writer.not_rev_like_art");
        EXPECT_EQ(d.entries().back().message, "source is not a rev-like ART runtime stream");
        EXPECT_FALSE(fileExists(p.outputPath));
    }
    {
        const PreviewPlan p = plan(revLikeArt({}));
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeRuntimeStream(p, d));
        // The parser's own error comes first, then the writer's, which reports that there were no
        // records to wrap.
        EXPECT_EQ(codesOf(d), (Codes{"runtime_record_parser.empty_rev_like_body",
                                     "runtime_stream_writer.no_runtime_records"}));
    }
    {
        PreviewPlan p = plan({});
        // plan has already written an empty source, so the path is changed to one that does not
        // exist. The read failure is then the only code, with no parser error after it.
        p.sourcePath = scratch.path("missing.rev");
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeRuntimeStream(p, d));
        EXPECT_EQ(codesOf(d), Codes{"file.read_failed"});
    }
    {
        // An error already in the list: the parse gives nothing and nothing is written.
        const PreviewPlan p = plan(revLikeArt(kelvara::test::importableBody()));
        Diagnostics d;
        d.error("earlier.failure", "x");
        EXPECT_FALSE(kelvara::test::writeRuntimeStream(p, d));
        EXPECT_FALSE(fileExists(p.outputPath));
    }
}

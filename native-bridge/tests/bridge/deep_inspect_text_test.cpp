// JSON string escaping, the whole-file reader and the value formatters of the reports.

#include "deep_inspect/deep_inspect_formatters.hpp"
#include "reports/report_text.hpp"

#include "rive_preview/core/json_stream.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kelvara::bridge;
using namespace kelvara::bridge::deep_inspect;
namespace fs = std::filesystem;

// Writes the text as the only value of a stream, so the result is the complete JSON string with
// its surrounding quotes.
std::string quoted(const std::string& text) {
    quorlin::rive_preview::JsonStream json(quorlin::rive_preview::NonFiniteNumber::null);
    json.value(text);
    return json.take();
}

TEST(JsonString, EscapesControlCharactersQuotesAndBackslashesOnly) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", "\"\""},
        {"a\tb", "\"a\\tb\""},
        {"\n\r", "\"\\n\\r\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\\u", "\"\\\\u\""},
        {std::string("\x01\x08\x0c\x1f", 4), "\"\\u0001\\u0008\\u000c\\u001f\""},
        {std::string(1, '\0'), "\"\\u0000\""},
        {"\x7f", "\"\x7f\""},
        {"\xc3\xa9/", "\"\xc3\xa9/\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoted(c.input), c.expected) << c.input;
}

// Gives each test a directory named after it, removed afterwards, in which files with exact
// contents can be written.
class ReadAllBytes : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("deep_inspect_read_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        // The temporary stream closes at the end of the statement, so the reader sees the whole
        // file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path m_dir;
};

// An empty result stands for an empty file as well as for a failed read, and the reader reports no
// difference.
TEST_F(ReadAllBytes, GivesTheBytesOrEmptyForEveryFailure) {
    // The explicit length 3 keeps the zero byte and the b after it, which shows that reading does
    // not stop at a zero.
    EXPECT_EQ(readAllBytes(write("three", std::string("a\0b", 3))), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_TRUE(readAllBytes(write("empty", "")).empty());
    EXPECT_TRUE(readAllBytes((m_dir / "missing").string()).empty());
    EXPECT_TRUE(readAllBytes(m_dir.string()).empty());
    EXPECT_TRUE(readAllBytes("").empty());
}

TEST(DeepInspectFormatters, JoinsWithLimitsAndMarkers) {
    const std::vector<std::uint64_t> values{3, 4, 5};
    // The marker is added only when values are left out, so a limit equal to the count leaves
    // none. A limit of 0 means no limit.
    EXPECT_EQ(joinUint64Values(values, 2), "3,4,...");
    EXPECT_EQ(joinUint64Values(values, 3), "3,4,5");
    EXPECT_EQ(joinUint64Values(values, 0), "3,4,5");
    EXPECT_EQ(joinUint64Values({}, 4), "");
    // Empty strings keep their place between the commas, and quotes are not escaped at this stage.
    EXPECT_EQ(joinStringValues({"", "a\"b", ""}, 0), ",a\"b,");
    EXPECT_EQ(joinStringValues({"x", "y"}, 1), "x,...");
    EXPECT_EQ(joinSizeValues({0, 18446744073709551615ull}), "0,18446744073709551615");
}

TEST(DeepInspectFormatters, WritesHistograms) {
    // Tags are hex with at least two digits, so 10 becomes 0x0a and 300 becomes 0x12c, followed by
    // the two counts with a slash between them.
    EXPECT_EQ(meshChildListTagHistogramString({{10, 2, 1}, {300, 4, 5}}), "0x0a:2/1,0x12c:4/5");
    EXPECT_EQ(weightBoneSlotHistogramString({{0, 7}, {3, 1}}), "0:7,3:1");
    EXPECT_EQ(weightIdHistogramString({{42, 2}}), "42:2");
    EXPECT_EQ(weightIdHistogramString({}), "");
}

TEST(DeepInspectFormatters, BytesHexShowsAtMost48Bytes) {
    EXPECT_EQ(bytesHex({}), "");
    EXPECT_EQ(bytesHex({0x00, 0xab, 0x7f}), "00 ab 7f");
    const std::vector<std::uint8_t> full(48, 0x11);
    // 48 bytes take two digits each and 47 spaces between them, 143 characters in all.
    EXPECT_EQ(bytesHex(full).size(), 48u * 3 - 1);
    EXPECT_EQ(bytesHex(full).find("..."), std::string::npos);
    std::vector<std::uint8_t> over(49, 0x11);
    // The 49th byte is not shown; the marker takes its place.
    EXPECT_EQ(bytesHex(over), bytesHex(full) + " ...");
}

TEST(DeepInspectFormatters, DecodesVarUintsUntilCutOrLimit) {
    // 0x96 gives its low seven bits, 22, and 0x01 adds 1 shifted by 7, so 22 + 128 = 150. The 5 is
    // a value of its own.
    EXPECT_EQ(decodeVarUintBytes({0x96, 0x01, 0x05}), (std::vector<std::uint64_t>{150, 5}));
    EXPECT_TRUE(decodeVarUintBytes({0x80}).empty());
    // A value cut off at the end is dropped, but those decoded before it are kept.
    EXPECT_EQ(decodeVarUintBytes({0x07, 0x80}), (std::vector<std::uint64_t>{7}));
    // Each byte from 0 to 64 is a complete value, so 65 are on offer and the last one kept is 63,
    // the 64th.
    std::vector<std::uint8_t> many(65);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<std::uint8_t>(i);
    const auto decoded = decodeVarUintBytes(many);
    ASSERT_EQ(decoded.size(), 64u);
    EXPECT_EQ(decoded.back(), 63u);
    // Ten bytes: the tenth adds bit 63; eleven continuation bytes end the decoding.
    EXPECT_EQ(decodeVarUintBytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
              (std::vector<std::uint64_t>{1ull << 63}));
    EXPECT_TRUE(decodeVarUintBytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x01}).empty());
}

TEST(DeepInspectFormatters, PropertyValueTextByKind) {
    using quorlin::rive_preview::RuntimePropertyValue;
    using quorlin::rive_preview::RuntimePropertyValueKind;
    quorlin::rive_preview::RuntimeRecord record;
    RuntimePropertyValue number;
    // The kind is left at its default, and the value is then shown as an unsigned number.
    number.uintValue = 77;
    record.properties[1] = number;
    RuntimePropertyValue broken;
    broken.kind = RuntimePropertyValueKind::string;
    // Both bytes have the continuation bit set, so they hold no complete varint, and the expected
    // text is their hex.
    broken.bytesValue = {0x80, 0x80};
    record.properties[2] = broken;
    RuntimePropertyValue packed;
    packed.kind = RuntimePropertyValueKind::bytes;
    packed.bytesValue = {0x96, 0x01, 0x05};
    record.properties[3] = packed;
    RuntimePropertyValue real;
    real.kind = RuntimePropertyValueKind::double_;
    record.properties[4] = real;
    record.properties[5] = real;
    // Properties 4 and 5 hold the same double, but only 5 has raw bytes. Those are decoded as
    // varints to "2,3", while 4 gives no text, the same as the absent property 9.
    record.rawProperties[5] = {0x02, 0x03};

    EXPECT_EQ(runtimePropertyValueText(record, 1), "77");
    EXPECT_EQ(runtimePropertyValueText(record, 2), "80 80");
    EXPECT_EQ(runtimePropertyValueText(record, 3), "150,5");
    EXPECT_EQ(runtimePropertyValueText(record, 4), "");
    EXPECT_EQ(runtimePropertyValueText(record, 5), "2,3");
    EXPECT_EQ(runtimePropertyValueText(record, 9), "");
}

} // namespace

/*
 * Builds small documents through chained JsonStream calls and compares the complete text, so a
 * misplaced comma, a lost digit or an unescaped byte shows up as a string difference. The
 * constructor takes the rule for numbers that are not finite and, optionally, how many significant
 * digits to print.
 */
#include "rive_preview/core/json_stream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

TEST(JsonStream, PlacesCommasBetweenMembersAndElementsAtEveryDepth) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("a", 1).key("list").beginArray();
    json.beginObject().endObject().beginArray().endArray().value("x").null();
    json.endArray().key("nested").beginObject().member("b", true).member("c", false).endObject();
    // raw() inserts finished JSON text unquoted, yet it still counts as the value of its key, so
    // the next member gets its comma.
    json.key("raw").raw("{\"k\":[1,2]}").member("d", "e").endObject();
    EXPECT_EQ(json.text(), "{\"a\":1,\"list\":[{},[],\"x\",null],\"nested\":{\"b\":true,\"c\":false},"
                           "\"raw\":{\"k\":[1,2]},\"d\":\"e\"}");
}

TEST(JsonStream, NumbersAsPrintfGeneralWithTheDocumentsDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With 6 digits 1234567 does not fit and becomes 1.23457e+06; with 7 it stays whole. 0.1f
    // widened to double is about 0.1000000015, which rounds to 0.1 at both settings.
    const struct {
        double value;
        int digits;
        NonFiniteNumber nonFinite;
        const char* text;
    } cases[] = {
        {0.0, 6, NonFiniteNumber::null, "0"},
        {-0.0, 6, NonFiniteNumber::null, "-0"},
        {1.5, 6, NonFiniteNumber::null, "1.5"},
        {1.0 / 3.0, 6, NonFiniteNumber::null, "0.333333"},
        {1.0 / 3.0, 7, NonFiniteNumber::null, "0.3333333"},
        {1234567.0, 6, NonFiniteNumber::null, "1.23457e+06"},
        {1234567.0, 7, NonFiniteNumber::null, "1234567"},
        {0.00001, 6, NonFiniteNumber::null, "1e-05"},
        {static_cast<double>(0.1f), 6, NonFiniteNumber::null, "0.1"},
        {static_cast<double>(0.1f), 7, NonFiniteNumber::null, "0.1"},
        {1e300, 6, NonFiniteNumber::null, "1e+300"},
        {nan, 6, NonFiniteNumber::null, "null"},
        {inf, 6, NonFiniteNumber::null, "null"},
        {-inf, 7, NonFiniteNumber::zero, "0"},
        {nan, 7, NonFiniteNumber::zero, "0"},
    };
    for (const auto& c : cases) {
        JsonStream json(c.nonFinite, c.digits);
        json.value(c.value);
        EXPECT_EQ(json.text(), c.text) << c.value << " at " << c.digits;
    }
}

// The largest uint64_t needs 64 bits, more than the 53 a double holds exactly, so integers must
// not pass through double. The uint8_t 200 has to come out as a number, not as a character.
TEST(JsonStream, IntegersWholeAtTheirWidth) {
    JsonStream json(NonFiniteNumber::null);
    json.beginArray()
        .value(std::numeric_limits<std::int64_t>::min())
        .value(std::numeric_limits<std::uint64_t>::max())
        .value(static_cast<std::uint8_t>(200))
        .value(static_cast<std::size_t>(7))
        .value(-1)
        .endArray();
    EXPECT_EQ(json.text(), "[-9223372036854775808,18446744073709551615,200,7,-1]");
}

TEST(JsonStream, EscapesKeysAndTexts) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("a\"b", std::string("tab\there\\ \x01 \xff")).endObject();
    EXPECT_EQ(json.text(), "{\"a\\\"b\":\"tab\\there\\\\ \\u0001 \xef\xbf\xbd\"}");
}

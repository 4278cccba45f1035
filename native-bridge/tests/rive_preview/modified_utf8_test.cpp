/*
 * Feeds valid and broken byte sequences to toModifiedUtf8 and compares the result byte for byte.
 */
#include "rive_preview/core/modified_utf8.hpp"

#include <gtest/gtest.h>

#include <string>

using quorlin::rive_preview::toModifiedUtf8;

// What the JVM's string functions accept: modified UTF-8. Valid text comes
// back unchanged; everything else is made valid without dropping the rest.
TEST(ModifiedUtf8, EveryTextBecomesValidModifiedUtf8) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* label;
        std::string in;
        std::string out;
    };
    // U+1F600 comes in as four bytes and leaves as the surrogates D83D and DE00, three bytes each.
    // Broken input gives one replacement per byte, as C0 AF shows with two, but a lone surrogate
    // gives one for its three bytes.
    const Case cases[] = {
        {"ascii", "plain", "plain"},
        {"two and three bytes", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"raw zero byte", std::string("a\0b", 3), "a\xC0\x80" "b"},
        {"modified zero kept", "a\xC0\x80" "b", "a\xC0\x80" "b"},
        {"surrogate pair kept", "\xED\xA0\xBD\xED\xB8\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"four-byte form as a pair", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"stray continuation", "a\x80" "b", "a" + replacement + "b"},
        {"byte FF", "\xFF", replacement},
        {"truncated sequence", "x\xE2\x82", "x" + replacement + replacement},
        {"overlong slash", "\xC0\xAF", replacement + replacement},
        {"lone high surrogate", "\xED\xA0\xBD" "a", replacement + "a"},
        {"lone low surrogate", "\xED\xB8\x80", replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(toModifiedUtf8(c.in), c.out);
        // The output is valid input itself, so a second pass must change nothing.
        EXPECT_EQ(toModifiedUtf8(c.out), c.out);
    }
}

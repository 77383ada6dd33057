#include "core/XmlEscape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

const std::string fffd = "\xEF\xBF\xBD";

std::string replacements(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += fffd;
    return text;
}

// The well-formed UTF-8 characters XML 1.0 allows, decoded the long way: the
// code point from the lead byte's length, then the shortest-form, surrogate
// and range checks. True when `text` is made of them only.
bool isXmlUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t length = 1;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4, code = lead & 0x07u;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, code = lead & 0x0Fu;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2, code = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return false;
        }
        if (at + length > text.size()) return false;
        for (size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if ((byte & 0xC0) != 0x80) return false;
            code = code << 6 | (byte & 0x3Fu);
        }
        const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF) return false;
        at += length;
    }
    return true;
}

}  // namespace

TEST(XmlEscape, MarkupTabsAndLineFeedsBecomeReferences) {
    EXPECT_EQ(xmlEscape("a<b> & \"c\" 'd'"), "a&lt;b&gt; &amp; &quot;c&quot; 'd'");
    EXPECT_EQ(xmlEscape("one\ttwo\nthree"), "one&#9;two&#10;three");
    EXPECT_EQ(xmlEscape(""), "");
}

TEST(XmlEscape, InvalidSequencesBecomeOneReplacementEachAndControlsAreDropped) {
    const struct {
        std::string raw;
        std::string escaped;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},  // é € 🎵
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},                   // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", "\xEE\x80\x80"},                   // U+E000, just above them
        {"\xEF\xBF\xBD", fffd},                             // U+FFFD itself
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},           // U+10FFFF, the last code point
        {"\xC2\xA0", "\xC2\xA0"},                           // U+00A0, after the C1 controls
        {"a\x80z", "a" + fffd + "z"},                       // a stray continuation byte
        {"\xBF\xBF", fffd + fffd},                          // two of them
        {"\xC0\xAF", fffd + fffd},                          // overlong '/'
        {"\xC1\xBF", fffd + fffd},                          // overlong DEL
        {"\xE0\x80\xAF", fffd + fffd + fffd},               // overlong '/' in three bytes
        {"\xE0\x9F\xBF", fffd + fffd + fffd},               // overlong U+07FF
        {"\xF0\x80\x80\xAF", fffd + fffd + fffd + fffd},    // overlong '/' in four bytes
        {"\xF0\x8F\xBF\xBF", fffd + fffd + fffd + fffd},    // overlong U+FFFF
        {"\xED\xA0\x80", fffd + fffd + fffd},               // the surrogate U+D800
        {"\xED\xBF\xBF", fffd + fffd + fffd},               // the surrogate U+DFFF
        {"\xED\xA0\xBD\xED\xB2\xA9", replacements(6)},  // a surrogate pair (CESU-8)
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},    // U+110000
        {"\xF5\x80\x80\x80", fffd + fffd + fffd + fffd},    // a lead byte past U+10FFFF
        {"\xF8\x88\x80\x80\x80", replacements(5)},  // a five-byte form
        {"\xFE\xFF", fffd + fffd},                          // never in UTF-8
        {"x\xC3", "x" + fffd},                              // cut after the lead byte
        {"\xE2\x82", fffd},                                 // cut after two of three bytes
        {"\xF0\x9F\x8E", fffd},                             // cut after three of four bytes
        {"\xE2\x82<", fffd + "&lt;"},                       // cut short by markup
        {"\xF0\x9F\x8E\xE2\x82\xAC", fffd + "\xE2\x82\xAC"},  // cut short by a whole character
        {std::string("a\0b", 3), "ab"},                    // NUL
        {"\x01\x08\x0B\x0C\x0D\x1B\x1F|", "|"},             // C0 controls, carriage return too
        {"\x7F|", "|"},                                     // DEL
        {"\xC2\x80\xC2\x9F|", "|"},                         // C1 controls
        {"\xEF\xBF\xBE\xEF\xBF\xBF|", "|"},                 // the non-characters U+FFFE, U+FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(xmlEscape(c.raw), c.escaped) << testing::PrintToString(c.raw);
}

// Random bytes, biased towards the edges of the UTF-8 ranges: whatever comes
// in, what goes out is text an XML reader takes, with no markup character
// left bare, and well-formed text without specials passes unchanged.
TEST(XmlEscape, AnyBytesGiveWellFormedText) {
    const unsigned char edges[] = {0x00, 0x09, 0x0A, 0x0D, 0x1F, 0x20, '&', '<', '>', '"', 'a', 0x7F,
                                   0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED,
                                   0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string raw;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            raw += static_cast<char>(random() % 2 ? edges[random() % std::size(edges)] : random() % 256);
        }
        const std::string escaped = xmlEscape(raw);
        ASSERT_TRUE(isXmlUtf8(escaped)) << testing::PrintToString(raw);
        ASSERT_EQ(escaped.find_first_of("<>\""), std::string::npos) << testing::PrintToString(raw);
        if (isXmlUtf8(raw) && raw.find_first_of("&<>\"") == std::string::npos) {
            ASSERT_EQ(escaped, raw);
        }
    }
}

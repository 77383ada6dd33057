#include "core/XmlEscape.h"

#include <cstdint>

namespace {

const char* const replacement = "\xEF\xBF\xBD";  // U+FFFD

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes a sequence starting with `lead` has, and the range its second
// byte must lie in (which rules out overlong forms, surrogates and code
// points past U+10FFFF); 0 for a byte that starts no sequence.
int sequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        return 4;
    }
    return 0;
}

// Reads the multi-byte sequence at `at`: its code point, or false with
// `length` the bytes of its longest valid start (at least 1) that one U+FFFD
// stands for.
bool decode(const std::string& text, size_t at, size_t& length, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    unsigned char low = 0;
    unsigned char high = 0;
    const int expected = sequenceLength(lead, low, high);
    length = 1;
    if (expected == 0) return false;
    code = lead & (0xFF >> (expected + 1));
    for (int i = 1; i < expected; ++i) {
        if (at + i >= text.size()) return false;
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? byte < low || byte > high : !isContinuation(byte)) return false;
        code = code << 6 | (byte & 0x3F);
        length = static_cast<size_t>(i) + 1;
    }
    return true;
}

bool isDropped(uint32_t code) {
    return (code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE ||
           code == 0xFFFF;
}

}  // namespace

std::string xmlEscape(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            size_t length = 1;
            uint32_t code = 0;
            if (!decode(text, at, length, code)) {
                result += replacement;
            } else if (!isDropped(code)) {
                result.append(text, at, length);
            }
            at += length;
            continue;
        }
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            case '\t': result += "&#9;"; break;
            case '\n': result += "&#10;"; break;
            default:
                if (!isDropped(static_cast<unsigned char>(c))) result += c;
        }
        ++at;
    }
    return result;
}

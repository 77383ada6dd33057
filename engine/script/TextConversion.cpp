/*
 * Trims, checks and converts the texts that carry configuration. The checks look at spelling alone
 * and the conversions do not call them, so a caller that must refuse bad text checks first. Both
 * number conversions share readNumber.
 */
#include "script/TextConversion.h"

#include "script/Tokenizer.h"

#include <locale>
#include <sstream>

namespace {

const char* const blanks = " \t\n\r";

// Stream input as the conversions need it: independent of the global locale.
template <class Number>
Number readNumber(const std::string& text) {
    std::istringstream stream(text);
    // Under a global locale with a decimal comma, "1.5" could otherwise read as 1.
    stream.imbue(std::locale::classic());
    Number value = 0;
    // An integer too large for the type gives its largest value: toInt("3000000000") is
    // 2147483647.
    stream >> value;
    return value;
}

std::string withoutLeadingMinus(const std::string& text) {
    return !text.empty() && text[0] == '-' ? text.substr(1) : text;
}

}  // namespace

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    for (char c : withoutLeadingMinus(text)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool isFloat(const std::string& text) {
    if (text.empty()) return false;
    Tokenizer parts(withoutLeadingMinus(text), ".");
    // The tokenizer drops blank pieces, so ".5" and "5." give one token and are refused.
    if (parts.countTokens() != 2) return false;
    const std::string whole = parts.nextToken();
    const std::string fraction = parts.nextToken();
    return isInteger(whole) && isInteger(fraction);
}

bool isBool(const std::string& text) { return text == "true" || text == "false"; }

float toFloat(const std::string& text) { return readNumber<float>(text); }

int32_t toInt(const std::string& text) { return readNumber<int32_t>(text); }

std::string toText(int32_t value) { return std::to_string(value); }

std::string toText(float value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

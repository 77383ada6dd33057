/*
 * Splits a text such as "move(5, 7)" into a method name and its arguments, checking only the form;
 * whether the method exists and the types fit is for the caller to decide. parse() cuts at the
 * parentheses, and toParameters() turns the result into a group of settings.
 */
#include "script/MethodCall.h"

#include "script/TextConversion.h"

#include <cctype>

namespace {

// The cast is needed because std::isalpha is undefined for negative values, which a plain char can
// hold.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isName(const std::string& text) {
    if (text.empty() || !isNameStart(text[0])) return false;
    for (char c : text) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

// One argument: no blank and no parenthesis inside.
bool isPlainWord(const std::string& text) { return text.find_first_of(" \t\r\n()") == std::string::npos; }

// The ','-separated arguments of a trimmed list; none for an empty list.
bool splitArguments(const std::string& list, std::vector<std::string>& arguments, std::string& error) {
    if (list.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string argument = trim(list.substr(start, comma == std::string::npos ? comma : comma - start));
        // This also catches a trailing comma: "5," leaves an empty rest after the comma.
        if (argument.empty()) {
            error = "an empty argument";
            return false;
        }
        if (!isPlainWord(argument)) {
            error = "argument '" + argument + "' is not a plain word";
            return false;
        }
        arguments.push_back(argument);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

bool MethodCall::parse(const std::string& text, std::string& error) {
    name.clear();
    arguments.clear();
    const size_t open = text.find('(');
    // Taking the last ')' keeps a nested "f(a(b))" whole, so "a(b)" is then refused as an argument
    // instead of being cut short.
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        error = "the arguments must stand in parentheses";
        return false;
    }
    if (!trim(text.substr(close + 1)).empty()) {
        error = "text after ')'";
        return false;
    }
    const std::string candidate = trim(text.substr(0, open));
    if (!isName(candidate)) {
        error = candidate.empty() ? "no method name" : "'" + candidate + "' is not a method name";
        return false;
    }
    std::vector<std::string> found;
    if (!splitArguments(trim(text.substr(open + 1, close - open - 1)), found, error)) return false;
    // Members are filled only after every check has passed; a failed parse leaves the call empty,
    // not half set or holding an older call.
    name = candidate;
    arguments = std::move(found);
    return true;
}

ParameterGroup MethodCall::toParameters() const {
    ParameterGroup parameters(name);
    // Numbering starts at 2: "move(5, 7)" gives "p2" = "5" and "p3" = "7".
    for (size_t i = 0; i < arguments.size(); ++i) parameters.set("p" + std::to_string(i + 2), arguments[i]);
    return parameters;
}

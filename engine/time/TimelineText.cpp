/*
 * Splits a line into words and converts single words to and from rows, kinds and values. The
 * number readers all go through parseWhole(), which ignores the locale and accepts a word only if
 * the number fills it.
 */
#include "time/TimelineText.h"

#include "time/InterpolateKeyframe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace timeline_text {

namespace {

// The position is the stored number, from 0 for "linear" to 4 for "quadratic", so reordering the
// names would change what existing keyframes mean.
const std::array<const char*, 5> interpolationNames = {"linear", "easeout", "easein", "hold", "quadratic"};

template <class T>
bool parseWhole(const std::string& word, T& value) {
    const char* end = word.data() + word.size();
    const auto [stop, problem] = std::from_chars(word.data(), end, value);
    // "12x" stops at the x and is refused, though `value` is already 12 by then; callers must go
    // by the result. A number out of range is refused through `problem`.
    return problem == std::errc() && stop == end;
}

}  // namespace

std::vector<std::string> words(const std::string& line) {
    // The '#' cuts even inside a word: "a#b" gives "a". With no '#', find() returns npos and the
    // whole line is kept.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> found;
    for (std::string word; in >> word;) found.push_back(word);
    return found;
}

std::string nameProblem(const std::string& name, bool instance) {
    if (name.empty()) return "is empty";
    if (std::any_of(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return "holds a blank";
    if (name.find('#') != std::string::npos) return "holds a '#'";
    if (instance && name.find('.') != std::string::npos) return "holds a '.'";
    return "";
}

bool parseRow(const std::string& word, uint32_t& row) { return parseWhole(word, row); }

bool parseInt(const std::string& word, int32_t& value) { return parseWhole(word, value); }

bool parseInterpolation(const std::string& word, uint32_t& kind) {
    for (uint32_t i = 0; i < interpolationNames.size(); ++i) {
        if (word == interpolationNames[i]) {
            kind = i;
            return true;
        }
    }
    // A kind without a name is read as a number, the form interpolationWord() writes it in: 7
    // becomes "7" and comes back as 7.
    return parseWhole(word, kind);
}

bool parseValue(const std::string& word, float& value) { return parseWhole(word, value); }

std::string interpolationWord(uint32_t kind) {
    return kind < interpolationNames.size() ? interpolationNames[kind] : std::to_string(kind);
}

std::string valueWord(float value) {
    std::array<char, 32> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

bool sameKeyframe(const InterpolateKeyframe& a, const InterpolateKeyframe& b) {
    // Values are compared as text, unlike ==: 0 and -0 differ, and a NaN equals one that is
    // written the same way.
    return a.row == b.row && a.interpolation == b.interpolation && valueWord(a.value) == valueWord(b.value);
}

}  // namespace timeline_text

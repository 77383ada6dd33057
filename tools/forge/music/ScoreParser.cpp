/*
 * Turns score text into a Score, one line at a time. parse() splits each line into words, and
 * parseLine() hands them either to a statement parser or, while a pattern is open, to a bar parser
 * that appends to the last pattern. Names are resolved to indices as they are read, so a voice
 * must be defined before its patterns, and a pattern before it is played. A failing helper records
 * its message through fail() and returns false, which every caller passes up to parse(); the
 * result is then left half filled.
 */
#include "forge/music/ScoreParser.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Without a '#', find() returns npos and the whole line is kept. Blank and comment-only lines give
// an empty list, which parse() skips. A carriage return counts as white space, so files read in
// binary mode may have either line ending.
std::vector<std::string> splitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// The whole word has to be used up: "12x", an empty word and a number too large for long long all
// fail.
bool parseInteger(const std::string& word, long long& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

ScoreParser::ScoreParser(std::string sourceName) : source(std::move(sourceName)) {}

bool ScoreParser::parseFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // This returns before parse() has reset anything, so score() still holds what an earlier
        // parse left.
        error = path + ": cannot read the score";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

bool ScoreParser::parse(const std::string& text) {
    result = Score();
    error.clear();
    inPattern = false;
    lineNumber = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::vector<std::string> words = splitWords(line);
        if (!words.empty() && !parseLine(words)) return false;
    }
    if (inPattern) {
        // Points the message at the line that opened the pattern instead of the last line of the
        // text.
        lineNumber = patternLine;
        return fail("pattern '" + result.patterns.back().name + "' has no 'end'");
    }
    // Zero can only mean that 'bars' was never given, since parseBarCount() refuses it. No single
    // line is to blame, so the message carries only the source name.
    if (result.bars == 0) {
        error = source + ": the score never sets 'bars'";
        return false;
    }
    return true;
}

// Needs at least one word, which parse() ensures. Inside a pattern only 'end' is special; any
// other line is read as a bar, even if it starts with a statement keyword.
bool ScoreParser::parseLine(const std::vector<std::string>& words) {
    if (!inPattern) return parseStatement(words);
    if (words[0] == "end") return closePattern();
    // The index was checked by openPattern(), and voices cannot change while a pattern is open.
    const ScoreVoice& voice = result.voices[result.patterns.back().voice];
    return isDrumKind(voice.kind) ? parseDrumBar(words) : parseToneBar(words);
}

bool ScoreParser::parseStatement(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (keyword == "tempo") return parseTempo(words);
    if (keyword == "bars") return parseBarCount(words);
    if (keyword == "seed") return parseSeed(words);
    if (keyword == "echo") return parseEcho(words);
    if (keyword == "room") return parseRoom(words);
    if (keyword == "voice") return parseVoice(words);
    if (keyword == "pattern") return openPattern(words);
    if (keyword == "play") return parsePlay(words);
    if (keyword == "ramp") return parseRamp(words);
    if (keyword == "end") return fail("'end' without a pattern");
    return fail("unknown statement '" + keyword + "'");
}

bool ScoreParser::parseTempo(const std::vector<std::string>& words) {
    return expectWords(words, 2, "tempo BPM") && parseNumber(words[1], 40.0f, 300.0f, result.tempo);
}

bool ScoreParser::parseBarCount(const std::vector<std::string>& words) {
    if (!expectWords(words, 2, "bars COUNT")) return false;
    long long count = 0;
    if (!parseInteger(words[1], count) || count < 1 || count > 1000) {
        return fail("bar count must be a whole number from 1 to 1000, not '" + words[1] + "'");
    }
    // parseBarRange() checks each range against the bar count at that moment, so a later, smaller
    // count would leave ranges beyond the end.
    if (!result.placements.empty() || !result.ramps.empty()) return fail("'bars' cannot change after 'play' or 'ramp'");
    result.bars = static_cast<int>(count);
    return true;
}

bool ScoreParser::parseSeed(const std::vector<std::string>& words) {
    if (!expectWords(words, 2, "seed NUMBER")) return false;
    long long seed = 0;
    // long long holds the full unsigned 32-bit range, so the limits can be tested before the value
    // is narrowed.
    if (!parseInteger(words[1], seed) || seed < 1 || seed > 0xffffffffLL) {
        return fail("seed must be a whole number from 1 to 4294967295, not '" + words[1] + "'");
    }
    result.seed = static_cast<uint32_t>(seed);
    return true;
}

bool ScoreParser::parseEcho(const std::vector<std::string>& words) {
    // The && chain stops at the first failure, so the message kept is that of the first bad word.
    return expectWords(words, 3, "echo BEATS FEEDBACK") &&
           parseNumber(words[1], 0.0625f, 4.0f, result.echoBeats) &&
           parseNumber(words[2], 0.0f, 0.95f, result.echoFeedback);
}

bool ScoreParser::parseRoom(const std::vector<std::string>& words) {
    return expectWords(words, 3, "room SIZE DAMPING") && parseNumber(words[1], 0.0f, 1.0f, result.roomSize) &&
           parseNumber(words[2], 0.0f, 1.0f, result.roomDamping);
}

bool ScoreParser::parseVoice(const std::vector<std::string>& words) {
    if (words.size() < 3) return fail("expected 'voice NAME KIND key=value...'");
    ScoreVoice voice;
    voice.name = words[1];
    // parseRamp() takes this word to mean the master bus, so a voice of that name could not be
    // ramped.
    if (voice.name == "master") return fail("'master' names the master bus, not a voice");
    if (findVoice(voice.name) >= 0) return fail("voice '" + voice.name + "' is defined twice");
    if (!parseVoiceKind(words[2], voice.kind)) return fail("unknown voice kind '" + words[2] + "'");
    // Defaults depend on the kind and go in before the key=value words, which then override single
    // fields. A key given twice keeps its last value.
    voice.settings = VoiceSettings::defaultsFor(voice.kind);
    for (size_t i = 3; i < words.size(); ++i) {
        if (!parseVoiceSetting(words[i], voice.settings)) return false;
    }
    result.voices.push_back(voice);
    return true;
}

// Writes straight into the field that settings.field() points at and checks the setting's own
// range afterwards. A value that fails is already stored, but parseVoice() then drops its local
// voice. The wide limits passed to parseNumber() are only a first bound.
bool ScoreParser::parseVoiceSetting(const std::string& word, VoiceSettings& settings) {
    size_t equals = word.find('=');
    if (equals == std::string::npos) return fail("expected key=value, not '" + word + "'");
    std::string name = word.substr(0, equals);
    float* field = settings.field(name);
    if (!field) return fail("unknown setting '" + name + "'");
    if (!parseNumber(word.substr(equals + 1), -1e9f, 1e9f, *field)) return false;
    std::string reason;
    if (!VoiceSettings::checkRange(name, *field, reason)) return fail(reason);
    return true;
}

bool ScoreParser::openPattern(const std::vector<std::string>& words) {
    if (!expectWords(words, 3, "pattern NAME VOICE")) return false;
    if (findPattern(words[1]) >= 0) return fail("pattern '" + words[1] + "' is defined twice");
    int voice = findVoice(words[2]);
    if (voice < 0) return fail("unknown voice '" + words[2] + "'");
    Pattern pattern;
    pattern.name = words[1];
    pattern.voice = voice;
    // The pattern joins the result at once, still with no bars, because the bar parsers work on
    // patterns.back().
    result.patterns.push_back(pattern);
    inPattern = true;
    patternLine = lineNumber;
    // Without this, a '-' at the start of the pattern would use a hit index left from the one
    // before.
    holdHit = -1;
    return true;
}

bool ScoreParser::closePattern() {
    inPattern = false;
    if (result.patterns.back().bars == 0) return fail("pattern '" + result.patterns.back().name + "' has no bars");
    return true;
}

bool ScoreParser::parseDrumBar(const std::vector<std::string>& words) {
    std::string steps;
    // Joining the words lets a writer group steps with spaces: "x... 5... x... 5..." is one bar of
    // 16 steps.
    for (const std::string& word : words) steps += word;
    if (steps.size() != Score::stepsPerBar) {
        return fail("a drum bar has 16 steps, this one has " + std::to_string(steps.size()));
    }
    Pattern& pattern = result.patterns.back();
    for (int step = 0; step < Score::stepsPerBar; ++step) {
        char c = steps[step];
        if (c == '.') continue;
        if (c != 'x' && (c < '1' || c > '9')) return fail(std::string("unknown drum step '") + c + "'");
        PatternHit hit;
        // bars is raised only after a whole bar is read, so here it is the index of the current
        // one: step 4 of the second bar is 1 * 16 + 4 = 20.
        hit.step = pattern.bars * Score::stepsPerBar + step;
        // Digits give tenths, so '5' is 0.5 and '9' is 0.9; only 'x' reaches full velocity.
        hit.velocity = c == 'x' ? 1.0f : static_cast<float>(c - '0') / 10.0f;
        pattern.hits.push_back(hit);
    }
    ++pattern.bars;
    return true;
}

// Takes one word per step, unlike a drum bar. holdHit is left alone between bars, so a note can be
// tied over the bar line: a note with 15 '-' and one more '-' in the next bar has length 17.
bool ScoreParser::parseToneBar(const std::vector<std::string>& words) {
    if (words.size() != Score::stepsPerBar) {
        return fail("a tone bar has 16 steps, this one has " + std::to_string(words.size()));
    }
    Pattern& pattern = result.patterns.back();
    for (int step = 0; step < Score::stepsPerBar; ++step) {
        if (!parseToneStep(words[step], pattern.bars * Score::stepsPerBar + step)) return false;
    }
    ++pattern.bars;
    return true;
}

bool ScoreParser::parseToneStep(const std::string& word, int step) {
    Pattern& pattern = result.patterns.back();
    if (word == ".") {
        // A rest ends the note, so a '-' after it is an error rather than a longer note.
        holdHit = -1;
        return true;
    }
    if (word == "-") {
        if (holdHit < 0) return fail("'-' holds nothing: no note sounds before it");
        ++pattern.hits[holdHit].length;
        return true;
    }
    PatternHit hit;
    hit.step = step;
    size_t start = 0;
    // The test is <= so that a trailing '+' fails: for "A3+" start equals the size, and one more
    // pass hands parseNote() an empty name. "A3+C4+E4" gives 57, 60 and 64.
    while (start <= word.size()) {
        size_t plus = word.find('+', start);
        std::string name = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        int midi = 0;
        if (!parseNote(name, midi)) return fail("'" + word + "' is not a note, chord, '-' or '.'");
        hit.notes.push_back(midi);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    pattern.hits.push_back(hit);
    // An index is kept rather than a pointer, because adding hits may move the vector's storage.
    holdHit = static_cast<int>(pattern.hits.size()) - 1;
    return true;
}

// Counts semitones above C and adds twelve per octave, with C4 at 60: "Bb3" is 12 * (3 + 1) + 11 -
// 1 = 58. midi is left untouched on failure.
bool ScoreParser::parseNote(const std::string& word, int& midi) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.size() < 2 || word.size() > 3 || word[0] < 'A' || word[0] > 'G') return false;
    int pitch = semitones[word[0] - 'A'];
    size_t pos = 1;
    if (word[pos] == '#' || word[pos] == 'b') {
        pitch += word[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Exactly one octave digit must remain. The length is tested first, so "Bb" fails before a
    // character past its end is looked at.
    if (pos + 1 != word.size() || word[pos] < '0' || word[pos] > '8') return false;
    midi = 12 * (word[pos] - '0' + 1) + pitch;
    return true;
}

bool ScoreParser::parsePlay(const std::vector<std::string>& words) {
    if (words.size() < 3) return fail("expected 'play BARS PATTERN...'");
    Placement placement;
    if (!parseBarRange(words[1], placement.firstBar, placement.lastBar)) return false;
    // Each named pattern gets its own placement over the same bars: "play 1-8 bass drums" adds
    // two.
    for (size_t i = 2; i < words.size(); ++i) {
        placement.pattern = findPattern(words[i]);
        if (placement.pattern < 0) return fail("unknown pattern '" + words[i] + "'");
        result.placements.push_back(placement);
    }
    return true;
}

bool ScoreParser::parseRamp(const std::vector<std::string>& words) {
    if (!expectWords(words, 6, "ramp BARS VOICE SETTING FROM TO")) return false;
    Ramp ramp;
    if (!parseBarRange(words[1], ramp.firstBar, ramp.lastBar)) return false;
    ramp.setting = words[3];
    // For the master bus, voice keeps its default of -1.
    if (words[2] == "master") {
        if (ramp.setting != "level") return fail("the master bus only ramps 'level'");
    } else {
        ramp.voice = findVoice(words[2]);
        if (ramp.voice < 0) return fail("unknown voice '" + words[2] + "'");
    }
    std::string reason;
    // parseNumber() has already recorded its own message, so this returns plain false;
    // checkRange() only hands back a reason, which still has to go through fail().
    if (!parseNumber(words[4], -1e9f, 1e9f, ramp.from) || !parseNumber(words[5], -1e9f, 1e9f, ramp.to)) return false;
    if (!VoiceSettings::checkRange(ramp.setting, ramp.from, reason) ||
        !VoiceSettings::checkRange(ramp.setting, ramp.to, reason)) {
        return fail(reason);
    }
    result.ramps.push_back(ramp);
    return true;
}

bool ScoreParser::parseBarRange(const std::string& word, int& first, int& last) {
    if (result.bars == 0) return fail("'bars' must come before 'play' and 'ramp'");
    size_t dash = word.find('-');
    long long a = 0;
    long long b = 0;
    // A single bar is parsed into both ends, so "5" means 5 to 5 and "9-16" means 9 to 16. The
    // split is at the first dash, so "-3" fails on its empty first half.
    bool ok = dash == std::string::npos ? parseInteger(word, a) && parseInteger(word, b)
                                        : parseInteger(word.substr(0, dash), a) && parseInteger(word.substr(dash + 1), b);
    if (!ok) return fail("'" + word + "' is not a bar or a range of bars like 9-16");
    if (a < 1 || b < a || b > result.bars) {
        return fail("bars " + word + " lie outside 1-" + std::to_string(result.bars) + " or run backwards");
    }
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// Both limits are allowed, and value is written only on success. from_chars ignores the locale, so
// the decimal sign is always a point.
bool ScoreParser::parseNumber(const std::string& word, float low, float high, float& value) {
    const char* end = word.data() + word.size();
    float parsed = 0.0f;
    auto [ptr, ec] = std::from_chars(word.data(), end, parsed);
    if (ec != std::errc() || ptr != end) return fail("'" + word + "' is not a number");
    if (parsed < low || parsed > high) {
        std::ostringstream text;
        text << "'" << word << "' lies outside " << low << " to " << high;
        return fail(text.str());
    }
    value = parsed;
    return true;
}

// count includes the keyword itself, so "tempo 120" has 2 words.
bool ScoreParser::expectWords(const std::vector<std::string>& words, size_t count, const char* usage) {
    if (words.size() == count) return true;
    return fail(std::string("expected '") + usage + "'");
}

// Returns the position in result.voices, or -1. Voices are only ever appended during a parse, so a
// stored index stays valid.
int ScoreParser::findVoice(const std::string& name) const {
    for (size_t i = 0; i < result.voices.size(); ++i) {
        if (result.voices[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int ScoreParser::findPattern(const std::string& name) const {
    for (size_t i = 0; i < result.patterns.size(); ++i) {
        if (result.patterns[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns false in every case, so that callers can write "return fail(...)". The text has the form
// source:line: message.
bool ScoreParser::fail(const std::string& what) {
    error = source + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
}

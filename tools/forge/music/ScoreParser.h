// ScoreParser: reads the song's score text into a Score.
//
// The score is line based; '#' starts a comment. Its statements are listed
// where the score's writer reads them: at the top of resources/music/score.txt.
//
// The first error stops the parse; message() names the source and line.
#pragma once

#include "forge/music/Score.h"

#include <string>
#include <vector>

class ScoreParser {
public:
    explicit ScoreParser(std::string sourceName);

    bool parse(const std::string& text);
    // Reads the file and parses it; a missing file fails with its name.
    bool parseFile(const std::string& path);

    const Score& score() const { return result; }
    const std::string& message() const { return error; }

    // "A4" -> 69. False for anything that is not a note from C0 to B8.
    static bool parseNote(const std::string& word, int& midi);

private:
    bool parseLine(const std::vector<std::string>& words);
    bool parseStatement(const std::vector<std::string>& words);
    bool parseTempo(const std::vector<std::string>& words);
    bool parseBarCount(const std::vector<std::string>& words);
    bool parseSeed(const std::vector<std::string>& words);
    bool parseEcho(const std::vector<std::string>& words);
    bool parseRoom(const std::vector<std::string>& words);
    bool parseVoice(const std::vector<std::string>& words);
    bool parseVoiceSetting(const std::string& word, VoiceSettings& settings);
    bool openPattern(const std::vector<std::string>& words);
    bool closePattern();
    bool parseDrumBar(const std::vector<std::string>& words);
    bool parseToneBar(const std::vector<std::string>& words);
    bool parseToneStep(const std::string& word, int step);
    bool parsePlay(const std::vector<std::string>& words);
    bool parseRamp(const std::vector<std::string>& words);
    bool parseBarRange(const std::string& word, int& first, int& last);
    bool parseNumber(const std::string& word, float low, float high, float& value);
    bool expectWords(const std::vector<std::string>& words, size_t count, const char* usage);
    int findVoice(const std::string& name) const;
    int findPattern(const std::string& name) const;
    bool fail(const std::string& what);

    std::string source;
    Score result;
    std::string error;
    int lineNumber = 0;
    bool inPattern = false;
    int patternLine = 0;
    int holdHit = -1;  // hit a '-' extends, -1 when nothing sounds
};

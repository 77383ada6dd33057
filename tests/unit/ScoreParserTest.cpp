/*
 * Checks the reader for text scores from both sides: what a correct score becomes, and which
 * message a wrong one gives. One sample uses each kind of statement and is compared with the
 * parsed voices, patterns, placements and ramps. A table of faulty scores then pins the wording
 * and line number of each error. The last test parses the production's own score, so a mistake in
 * it shows up here.
 */
#include "forge/music/ScoreParser.h"

#include <gtest/gtest.h>

namespace {

// A bar has 16 steps. Drum bars may be grouped with blanks, and tone bars separate each step with
// blanks. The uneven spacing in the last tone bar is there to show that its width does not matter.
const char* goodScore = R"(# a small song
tempo 128
bars 8
seed 42
echo 0.5 0.3
room 0.6 0.2
voice kick kick level=0.8 decay=0.25
voice bass saw cutoff=300 unison=2
pattern beat kick
  x... 5... x... ..x9
end
pattern line bass
  A2 - - . C3+E3 - . . . . . . . . . G2
  -  - . . .     . . . . . . . . . . .
end
play 1-4 beat line
play 8 beat
ramp 2-3 bass cutoff 100 900
ramp 5 master level 1 0.5
)";

TEST(ScoreParser, ReadsSettingsVoicesPatternsPlacementsAndRamps) {
    ScoreParser parser("good.txt");
    // Stops here on failure and prints the parser's message, since the checks below index into the
    // parsed lists.
    ASSERT_TRUE(parser.parse(goodScore)) << parser.message();
    const Score& score = parser.score();
    EXPECT_FLOAT_EQ(score.tempo, 128.0f);
    EXPECT_EQ(score.bars, 8);
    EXPECT_EQ(score.seed, 42u);
    EXPECT_FLOAT_EQ(score.echoBeats, 0.5f);
    // The second number of the room statement is the damping.
    EXPECT_FLOAT_EQ(score.roomDamping, 0.2f);

    ASSERT_EQ(score.voices.size(), 2u);
    EXPECT_EQ(score.voices[0].kind, VoiceKind::Kick);
    EXPECT_FLOAT_EQ(score.voices[0].settings.decay, 0.25f);
    EXPECT_FLOAT_EQ(score.voices[1].settings.cutoff, 300.0f);
    EXPECT_FLOAT_EQ(score.voices[1].settings.unison, 2.0f);

    const Pattern& beat = score.patterns[0];
    // Hits fall on steps 0, 4, 8, 14 and 15. A digit sets the velocity in tenths, so 5 gives 0.5
    // and 9 gives 0.9.
    ASSERT_EQ(beat.hits.size(), 5u);
    EXPECT_EQ(beat.hits[1].step, 4);
    EXPECT_FLOAT_EQ(beat.hits[1].velocity, 0.5f);
    EXPECT_EQ(beat.hits[4].step, 15);
    EXPECT_FLOAT_EQ(beat.hits[4].velocity, 0.9f);

    const Pattern& line = score.patterns[1];
    EXPECT_EQ(line.bars, 2);
    ASSERT_EQ(line.hits.size(), 3u);
    // A note's length is its own step plus the holds after it: A2 - - lasts 3 steps, and the chord
    // with one hold lasts 2.
    EXPECT_EQ(line.hits[0].length, 3);
    EXPECT_EQ(line.hits[1].notes, (std::vector<int>{48, 52}));
    EXPECT_EQ(line.hits[1].length, 2);
    // A hold at the start of a bar line continues the note of the line before.
    EXPECT_EQ(line.hits[2].step, 15);
    EXPECT_EQ(line.hits[2].length, 3);

    // A play statement gives one placement for each pattern it names, so play 1-4 beat line yields
    // two. Bars count from 1, while patterns are referred to by index in order of definition; a
    // single bar is its own first and last.
    ASSERT_EQ(score.placements.size(), 3u);
    EXPECT_EQ(score.placements[1].firstBar, 1);
    EXPECT_EQ(score.placements[1].lastBar, 4);
    EXPECT_EQ(score.placements[1].pattern, 1);
    EXPECT_EQ(score.placements[2].firstBar, 8);
    EXPECT_EQ(score.placements[2].lastBar, 8);

    ASSERT_EQ(score.ramps.size(), 2u);
    // Voices are referred to by index in order of definition, so bass is 1; the master bus has no
    // voice and gets -1.
    EXPECT_EQ(score.ramps[0].voice, 1);
    EXPECT_EQ(score.ramps[0].setting, "cutoff");
    EXPECT_FLOAT_EQ(score.ramps[0].to, 900.0f);
    EXPECT_EQ(score.ramps[1].voice, -1);
}

TEST(ScoreParser, NamesNotesAcrossTheRange) {
    const struct {
        const char* word;
        int midi;
    } notes[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Bb3", 58}, {"C0", 12}, {"B8", 119}, {"Cb4", 59}};
    // The number is 12 * (octave + 1) plus the semitone: A4 gives 12 * 5 + 9 = 69. An accidental
    // does not change the octave, so Cb4 is 60 - 1 = 59, the same pitch as B3.
    for (const auto& note : notes) {
        int midi = 0;
        EXPECT_TRUE(ScoreParser::parseNote(note.word, midi)) << note.word;
        EXPECT_EQ(midi, note.midi) << note.word;
    }
    // Refused are unknown letters, small letters, a missing octave, octave 9, a double sharp and
    // the empty word. Ab and E# fail because no octave follows the accidental.
    for (const char* bad : {"H2", "A", "A9", "Ab", "a4", "C##4", "E#", ""}) {
        int midi = 0;
        EXPECT_FALSE(ScoreParser::parseNote(bad, midi)) << bad;
    }
}

// Both pointers refer to string literals, so the table can be copied freely.
struct BadScore {
    const char* text;
    const char* message;  // the whole message, source and line included
};

class ScoreParserErrors : public testing::TestWithParam<BadScore> {};

TEST_P(ScoreParserErrors, StopAtTheFirstErrorWithItsLine) {
    ScoreParser parser("song.txt");
    EXPECT_FALSE(parser.parse(GetParam().text));
    EXPECT_EQ(parser.message(), GetParam().message);
}


// Each text is correct up to its mistake, so the line number shows where parsing stopped. A
// pattern without an end is reported at the line that opens it, here 3, but one without bars at
// its end line, here 4. Missing bars are known only once the whole text is read, so that message
// carries no line. Ramp values obey the same limits as voice settings: a cutoff of 10 lies below
// 20.
INSTANTIATE_TEST_SUITE_P(
    EachMistake, ScoreParserErrors,
    testing::Values(
        BadScore{"tempo 120\nbeats 4\n", "song.txt:2: unknown statement 'beats'"},
        BadScore{"tempo 500\n", "song.txt:1: '500' lies outside 40 to 300"},
        BadScore{"tempo fast\n", "song.txt:1: 'fast' is not a number"},
        BadScore{"bars\n", "song.txt:1: expected 'bars COUNT'"},
        BadScore{"bars 2.5\n", "song.txt:1: bar count must be a whole number from 1 to 1000, not '2.5'"},
        BadScore{"bars 4\nvoice a flute\n", "song.txt:2: unknown voice kind 'flute'"},
        BadScore{"bars 4\nvoice a saw\nvoice a kick\n", "song.txt:3: voice 'a' is defined twice"},
        BadScore{"bars 4\nvoice a saw colour=2\n", "song.txt:2: unknown setting 'colour'"},
        BadScore{"bars 4\nvoice a saw level\n", "song.txt:2: expected key=value, not 'level'"},
        BadScore{"bars 4\nvoice a saw pan=3\n", "song.txt:2: 'pan' must lie between -1 and 1"},
        BadScore{"bars 4\nvoice master saw\n", "song.txt:2: 'master' names the master bus, not a voice"},
        BadScore{"bars 4\npattern p nobody\n", "song.txt:2: unknown voice 'nobody'"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... x...\nend\n",
                 "song.txt:4: a drum bar has 16 steps, this one has 8"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... x... o... x...\nend\n",
                 "song.txt:4: unknown drum step 'o'"},
        BadScore{"bars 4\nvoice s saw\npattern p s\n  A2 - - -\nend\n",
                 "song.txt:4: a tone bar has 16 steps, this one has 4"},
        BadScore{"bars 4\nvoice s saw\npattern p s\n  A2 . . . H2 . . . . . . . . . . .\nend\n",
                 "song.txt:4: 'H2' is not a note, chord, '-' or '.'"},
        BadScore{"bars 4\nvoice s saw\npattern p s\n  A2 . - . . . . . . . . . . . . .\nend\n",
                 "song.txt:4: '-' holds nothing: no note sounds before it"},
        BadScore{"bars 4\nvoice s saw\npattern p s\n  A2+ . . . . . . . . . . . . . . .\nend\n",
                 "song.txt:4: 'A2+' is not a note, chord, '-' or '.'"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... .... .... ....\n", "song.txt:3: pattern 'p' has no 'end'"},
        BadScore{"bars 4\nvoice k kick\npattern p k\nend\n", "song.txt:4: pattern 'p' has no bars"},
        BadScore{"bars 4\nend\n", "song.txt:2: 'end' without a pattern"},
        BadScore{"bars 4\nplay 1-2 nothing\n", "song.txt:2: unknown pattern 'nothing'"},
        BadScore{"voice k kick\npattern p k\n  x... .... .... ....\nend\nplay 1 p\n",
                 "song.txt:5: 'bars' must come before 'play' and 'ramp'"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... .... .... ....\nend\nplay 3-5 p\n",
                 "song.txt:6: bars 3-5 lie outside 1-4 or run backwards"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... .... .... ....\nend\nplay 3-2 p\n",
                 "song.txt:6: bars 3-2 lie outside 1-4 or run backwards"},
        BadScore{"bars 4\nvoice k kick\npattern p k\n  x... .... .... ....\nend\nplay one p\n",
                 "song.txt:6: 'one' is not a bar or a range of bars like 9-16"},
        BadScore{"bars 4\nramp 1-2 master pan 0 1\n", "song.txt:2: the master bus only ramps 'level'"},
        BadScore{"bars 4\nramp 1-2 nobody level 0 1\n", "song.txt:2: unknown voice 'nobody'"},
        BadScore{"bars 4\nvoice s saw\nramp 1-2 s cutoff 10 900\n", "song.txt:3: 'cutoff' must lie between 20 and 20000"},
        BadScore{"bars 4\nvoice s saw\nramp 1-2 s cutoff 100\n", "song.txt:3: expected 'ramp BARS VOICE SETTING FROM TO'"},
        BadScore{"tempo 120\n", "song.txt: the score never sets 'bars'"}));

TEST(ScoreParser, NamesAMissingScoreFile) {
    ScoreParser parser("missing");
    EXPECT_FALSE(parser.parseFile("/nonexistent/score.txt"));
    // The message names the path given to parseFile, not the name given to the constructor.
    EXPECT_EQ(parser.message(), "/nonexistent/score.txt: cannot read the score");
}

TEST(ScoreParser, ReadsTheProductionsScore) {
    ScoreParser parser(HALVANE_SCORE);
    ASSERT_TRUE(parser.parseFile(HALVANE_SCORE)) << parser.message();
    // 80 bars of four beats at 120 BPM: 2:40.
    EXPECT_FLOAT_EQ(parser.score().tempo, 120.0f);
    EXPECT_EQ(parser.score().bars, 80);
}

}  // namespace

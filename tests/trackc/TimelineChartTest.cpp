/*
 * Checks the SVG chart drawn from a timeline and a script, the bar sections read out of timeline
 * comments, and the loudness columns of a song. The chart tests share a fixture: SetUp() reads the
 * script into an outline, parses the timeline into tracks and then gives the tracks the outline's
 * row rate. draw() turns these into one SVG document, svgElements() picks elements out of it by
 * name, and x() gives the position a time should have. The section tests need only text, while the
 * loudness tests load a sound file and wait for it before asking for columns.
 */
#include "ScriptOutline.h"
#include "SongLoudness.h"
#include "TimelineChart.h"

#include "../support/ScratchDirectory.h"
#include "../support/SvgElements.h"
#include "../support/TinyModule.h"
#include "time/SoundData.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Only title and post are declared here, while the timeline also uses ghost, so the tests have an
// instance without a class. The stop time reads as 32000 ms, and 20 rows a second make each row 50
// ms long.
const char* const script =
    "{VKNDS1}\n"
    "paths { definition = nowhere/; }\n"
    "system { start = 0:0:0; stop = 0:32:0; rowrate = 20; }\n"
    "title*DisplayTexture { alpha = 1.0; }\n"
    "post*GlowEffect { ; }\n";

// 32 seconds at 120 BPM: sixteen bars of two seconds, 640 rows.
const char* const timeline =
    "# ---- bars 1-8: the opening ----\n"
    "instance post priority 5\n"
    "  start 0 screen\n"
    "  stop 319\n"
    "instance title priority 1\n"
    "  start 0 offscreen\n"
    "  stop 159\n"
    "  start 200\n"
    "  stop 239\n"
    "  track alpha\n"
    "    0 linear 0\n"
    "    160 linear 1\n"
    "  track spin\n"
    "instance ghost priority 1\n"
    "  start 400\n";

class TimelineChartTest : public testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so each test can rely on a
    // filled outline and filled tracks. The outline has to be read before setRowRate(), because
    // the timeline text itself carries no row rate.
    void SetUp() override {
        ASSERT_TRUE(outline.read(scratch.write("demoscript.txt", script).string())) << outline.getError();
        TimelineParser parser;
        ASSERT_TRUE(parser.parse(timeline, tracks)) << parser.getError();
        tracks.setRowRate(outline.getRowRate());
    }

    // Builds a new chart on each call, so one test can compare a drawing with loudness and one
    // without. The timeline text goes in twice by different ways: parsed as tracks, and raw
    // through sectionsOf(), since the sections stand in its comments.
    std::string draw(const std::vector<float>& loudness = {}) {
        const TimelineChart chart(tracks, outline, TimelineChart::sectionsOf(timeline), 120.0, loudness);
        return chart.document();
    }
    // Maps the 32000 ms of the script linearly onto the plot: 0 gives plotLeft, 32000 gives
    // plotRight and 16000 the middle. The length is fixed here, so a new stop time in the script
    // needs a change here too.
    double x(double ms) const {
        return TimelineChart::plotLeft + ms / 32000.0 * (TimelineChart::plotRight - TimelineChart::plotLeft);
    }

    ScratchDirectory scratch;
    ScriptOutline outline;
    TrackContainer tracks;
};

std::vector<std::string> textsOf(const std::vector<SvgElement>& elements) {
    std::vector<std::string> texts;
    for (const SvgElement& element : elements) texts.push_back(element.text);
    return texts;
}

}  // namespace

TEST_F(TimelineChartTest, TheScriptOutlineNeedsNoDefinitions) {
    EXPECT_EQ(outline.getStart(), 0u);
    EXPECT_EQ(outline.getStop(), 32000u);
    EXPECT_EQ(outline.getRowRate(), 20);
    EXPECT_EQ(outline.classOf("title"), "DisplayTexture");
    EXPECT_EQ(outline.classOf("post"), "GlowEffect");
    EXPECT_EQ(outline.classOf("ghost"), "");
}

// Lanes go by rising priority, not by their order in the text: post comes first in the timeline
// but has priority 5 and is drawn last. At equal priority ghost stands before title, although the
// text names title first.
TEST_F(TimelineChartTest, OneLanePerInstanceInDrawingOrder) {
    const std::string document = draw();
    EXPECT_EQ(textsOf(svgElements(document, "lane-label")),
              (std::vector<std::string>{"ghost  (not in the script)  p1", "title  DisplayTexture  p1",
                                        "post  GlowEffect  p5"}));
    const std::vector<SvgElement> lanes = svgElements(document, "lane");
    ASSERT_EQ(lanes.size(), 3u);
    // The title's lane holds its span row and two track rows.
    EXPECT_NEAR(lanes[2].number("y") - lanes[1].number("y"),
                TimelineChart::spanHeight + 2 * TimelineChart::trackHeight + 6.0, 0.06);
}

// A stop row belongs to its span, so the right edge lies one row further: stop 159 ends at 160 *
// 50 = 8000 ms and stop 319 at 320 * 50 = 16000 ms.
TEST_F(TimelineChartTest, SpansRunFromStartToStopColouredByTarget) {
    const std::string document = draw();
    const std::vector<SvgElement> lanes = svgElements(document, "lane");
    const std::vector<SvgElement> spans = svgElements(document, "span");
    ASSERT_EQ(spans.size(), 4u);
    // Listed in the order the spans appear in the document: lane by lane, and by start row within
    // a lane. The lane field indexes the lanes vector, where 0 is ghost, 1 title and 2 post.
    struct Expected {
        double left, right;
        size_t lane;
    } expected[] = {
        {x(20000), x(20050), 0},  // ghost: a start alone draws its own row
        {x(0), x(8000), 1},       // title into offscreen, rows 0-159
        {x(10000), x(12000), 1},  // title on the screen, rows 200-239
        {x(0), x(16000), 2},      // post, rows 0-319
    };
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].number("x"), expected[i].left, 0.06) << i;
        // The right edge is the sum of two numbers read from the SVG text, so two rounding errors
        // can add up; hence 0.11 here and 0.06 for a single number.
        EXPECT_NEAR(spans[i].number("x") + spans[i].number("width"), expected[i].right, 0.11) << i;
        EXPECT_NEAR(spans[i].number("y"), lanes[expected[i].lane].number("y") + 1, 0.06) << i;
    }
    EXPECT_EQ(spans[1].title, "title DisplayTexture into offscreen: rows 0-159, 0:00 to 0:08");
    // The fill depends on the target and not on the instance: title's two spans differ, offscreen
    // against screen, while title's second span and post both draw to the screen and share a
    // colour.
    EXPECT_NE(spans[1]["fill"], spans[2]["fill"]);
    EXPECT_EQ(spans[2]["fill"], spans[3]["fill"]);
    const std::vector<SvgElement> names = svgElements(document, "span-label");
    ASSERT_FALSE(names.empty());
    // The first label is title's although ghost's span comes first in the document, so the one-row
    // ghost span must have none in front of it.
    EXPECT_EQ(names[0].text, "title DisplayTexture");
}

TEST_F(TimelineChartTest, EachValueTrackIsALineScaledToItsRow) {
    const std::string document = draw();
    const std::vector<SvgElement> groups = svgElements(document, "track");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].title, "title alpha: from 0 to 1, 2 keys");
    EXPECT_EQ(groups[1].title, "title spin: no keys (reads 0)");

    const std::vector<SvgElement> areas = svgElements(document, "track-area");
    const std::vector<SvgElement> lines = svgElements(document, "track-line");
    // Two lines are expected although spin has no keys: a track without keys still gets its row
    // and a line, and its title says that it reads 0.
    ASSERT_EQ(lines.size(), 2u);
    const double top = areas[0].number("y");
    EXPECT_NEAR(top, svgElements(document, "lane")[1].number("y") + TimelineChart::spanHeight, 0.06);
    // alpha rises from the row's bottom at 0:00 to its top at 0:08 and stays.
    std::vector<std::pair<double, double>> points;
    // The points attribute is a list of "x,y" pairs parted by blanks. The stream splits it at the
    // blanks, and each pair is then cut at its comma.
    std::istringstream list(lines[0]["points"]);
    for (std::string pair; list >> pair;) {
        points.push_back({std::stod(pair.substr(0, pair.find(','))), std::stod(pair.substr(pair.find(',') + 1))});
    }
    // front() and back() below need a filled list, and a rise followed by a flat stretch cannot be
    // drawn with fewer than three points.
    ASSERT_GE(points.size(), 3u);
    // The curve keeps 1.5 units away from both edges of its row. The lowest value lies at top +
    // trackHeight - 1.5, and going up by trackHeight - 3 puts the highest at top + 1.5.
    const double bottom = top + TimelineChart::trackHeight - 1.5;
    const double high = bottom - (TimelineChart::trackHeight - 3.0);
    // The first and last points lie half a unit inside the plot, which is the middle of the first
    // and the last one-unit column.
    EXPECT_NEAR(points.front().first, TimelineChart::plotLeft + 0.5, 0.06);
    EXPECT_NEAR(points.front().second, bottom, 0.06);
    EXPECT_NEAR(points.back().first, TimelineChart::plotRight - 0.5, 0.06);
    EXPECT_NEAR(points.back().second, high, 0.06);
    for (const auto& [px, py] : points) {
        // The second key is at row 160, which is 8000 ms. The extra unit skips the column around
        // the key, where the line may still be rising.
        if (px > x(8000) + 1) {
            EXPECT_NEAR(py, high, 0.06) << px;
        }
        EXPECT_GE(py, high - 0.06);
        EXPECT_LE(py, bottom + 0.06);
    }
}

// At 120 BPM a bar lasts 2000 ms, so eight bars make 16000 ms and the ticks fall at 0, 16 and 32
// s. Bar 17 begins exactly at the stop time and still gets its tick.
TEST_F(TimelineChartTest, TicksEveryEightBarsAndSectionsFromTheComments) {
    const std::string document = draw();
    EXPECT_EQ(textsOf(svgElements(document, "tick-label")), (std::vector<std::string>{"bar 1", "bar 9", "bar 17"}));
    EXPECT_EQ(textsOf(svgElements(document, "tick-time")), (std::vector<std::string>{"0:00", "0:16", "0:32"}));
    const std::vector<SvgElement> ticks = svgElements(document, "tick");
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[1].number("x1"), x(16000), 0.06);

    const std::vector<SvgElement> sections = svgElements(document, "section");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(sections[0].number("x"), x(0), 0.06);
    // Bars count from 1 and the last one is included: bars 1-8 run from (1 - 1) * 2000 = 0 to 8 *
    // 2000 = 16000 ms.
    EXPECT_NEAR(sections[0].number("x") + sections[0].number("width"), x(16000), 0.11);
    EXPECT_EQ(sections[0].title, "bars 1-8: the opening");
    const std::vector<SvgElement> marks = svgElements(document, "section-mark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].number("x1"), x(0), 0.06);
}

TEST_F(TimelineChartTest, TheLoudnessStripOrOneLineSayingThereIsNone) {
    const std::string quiet = draw();
    EXPECT_EQ(svgElements(quiet, "no-music").size(), 1u);
    EXPECT_TRUE(svgElements(quiet, "loudness").empty());

    // One value for each unit of plot width. Only columns 10 and 20 are above zero, so the path
    // must hold two strokes, each beginning with an 'M'; silent columns draw nothing. Column 10 is
    // drawn at its middle, plotLeft + 10.5.
    std::vector<float> loudness(static_cast<size_t>(TimelineChart::plotRight - TimelineChart::plotLeft), 0.0f);
    loudness[10] = 1.0f;
    loudness[20] = 0.5f;
    const std::string loud = draw(loudness);
    EXPECT_TRUE(svgElements(loud, "no-music").empty());
    const std::vector<SvgElement> strip = svgElements(loud, "loudness");
    ASSERT_EQ(strip.size(), 1u);
    const std::string& bars = strip[0]["d"];
    EXPECT_EQ(std::count(bars.begin(), bars.end(), 'M'), 2);
    EXPECT_NE(bars.find("M" + SvgWriter::number(TimelineChart::plotLeft + 10.5)), std::string::npos);
    // Every section mark and every lane lies below the strip.
    EXPECT_GT(svgElements(loud, "lane")[0].number("y"), svgElements(quiet, "lane")[0].number("y"));
}

// Four ranges remain of the seven written. The second 17-40 is a duplicate, 12-3 runs backwards,
// and "track bars 5-8" has no '#' before it. Case and blanks around the dash do not matter, and
// one "Bars" can introduce several ranges joined by "and".
TEST(TimelineChartSections, BarRangesComeFromCommentsOnly) {
    const std::vector<TimelineChart::Section> sections = TimelineChart::sectionsOf(
        "# ---- bars 1-4: the card ----\n"
        "instance a priority 0  # Bars 17-40 and 57-72: the arena\n"
        "# the balloon over bars 17-40 again, bars 9 - 16 and bars 12-3\n"
        "track bars 5-8\n");
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].firstBar, 1u);
    EXPECT_EQ(sections[0].lastBar, 4u);
    EXPECT_EQ(sections[0].note, "bars 1-4: the card");
    EXPECT_EQ(sections[1].firstBar, 17u);
    EXPECT_EQ(sections[1].lastBar, 40u);
    EXPECT_EQ(sections[2].firstBar, 57u);
    EXPECT_EQ(sections[2].lastBar, 72u);
    EXPECT_EQ(sections[3].firstBar, 9u);
    EXPECT_EQ(sections[3].lastBar, 16u);
}

// The sections a regular expression finds in the same comments: the reading
// of the marks the scanner must match, for comments short enough for it.
std::vector<TimelineChart::Section> sectionsByPattern(const std::string& timelineText) {
    // Matches the word with its whole list of ranges, joined by commas or "and"; the second
    // pattern then takes the list apart. Both are static, so they are compiled once and not for
    // each of the random texts.
    static const std::regex bars(R"(bars\s+(\d+\s*-\s*\d+(?:\s*(?:,|and)\s*\d+\s*-\s*\d+)*))", std::regex::icase);
    static const std::regex range(R"((\d+)\s*-\s*(\d+))");
    std::vector<TimelineChart::Section> found;
    // Kept over all lines, so a range is reported once for the whole text, at its first
    // appearance.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::istringstream in(timelineText);
    for (std::string line; std::getline(in, line);) {
        const size_t hash = line.find('#');
        if (hash == std::string::npos) continue;
        const std::string comment = line.substr(hash);
        for (auto list = std::sregex_iterator(comment.begin(), comment.end(), bars); list != std::sregex_iterator();
             ++list) {
            const std::string ranges = (*list)[1].str();
            for (auto pair = std::sregex_iterator(ranges.begin(), ranges.end(), range);
                 pair != std::sregex_iterator(); ++pair) {
                // Nine digits reach 999999999 at most, which fits in 32 bits, so the conversions
                // below cannot overflow. The ten-digit piece in the random test exercises this
                // limit.
                if ((*pair)[1].length() > 9 || (*pair)[2].length() > 9) continue;
                const auto first = static_cast<uint32_t>(std::stoul((*pair)[1].str()));
                const auto last = static_cast<uint32_t>(std::stoul((*pair)[2].str()));
                // The order of the checks matters: a range starting at bar 0 or running backwards
                // is dropped before insert() can record it.
                if (first < 1 || last < first || !seen.insert({first, last}).second) continue;
                found.push_back({first, last, ""});
            }
        }
    }
    return found;
}

TEST(TimelineChartSections, ScanningReadsWhatThePatternReads) {
    const char* const pieces[] = {"bars", "BARS", "Bars", "bar", "s",  " ",  "  ", "\t", "-", ",", "and", "AND",
                                  "an",   "d",    "1",    "7",   "12", "0",  "9",  "x",  "#", ":", "1234567890"};
    // A fixed seed makes the same texts on each run, so a failure can be repeated. A text has up
    // to 15 pieces after its '#', and the assertions print it.
    std::mt19937 random(30);
    for (int round = 0; round < 5000; ++round) {
        std::string text = "#";
        const int count = static_cast<int>(random() % 16);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // Every third text gets a second line that repeats it behind a valid range. This tries
        // lists continued by "and", and ranges that were already seen on the line before.
        if (round % 3 == 0) text += "\n# bars 3-4 and " + text.substr(1);
        const std::vector<TimelineChart::Section> scanned = TimelineChart::sectionsOf(text);
        const std::vector<TimelineChart::Section> expected = sectionsByPattern(text);
        ASSERT_EQ(scanned.size(), expected.size()) << text;
        for (size_t i = 0; i < scanned.size(); ++i) {
            EXPECT_EQ(scanned[i].firstBar, expected[i].firstBar) << text;
            EXPECT_EQ(scanned[i].lastBar, expected[i].lastBar) << text;
        }
    }
}

// A pattern that recursed once per listed range ran out of stack here (a
// crash, status 139). The range after the long list shows it was read whole.
TEST(TimelineChartSections, ALongCommentIsReadWhole) {
    std::string list = "# the arena, bars 1-2";
    for (int i = 0; i < 100000; ++i) list += ", 1-2";
    const std::vector<TimelineChart::Section> sections = TimelineChart::sectionsOf(list + " and 3-4\n");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].firstBar, 3u);
    EXPECT_EQ(sections[1].lastBar, 4u);
    const std::string blanks(4000000, ' ');
    // The four long gaps of blanks must be crossed without losing the range 5-6, and the comma at
    // the end, with no range after it, must not add a second section.
    EXPECT_TRUE(TimelineChart::sectionsOf("# bars" + blanks + "5" + blanks + "-" + blanks + "6" + blanks + ",").size() == 1);
}

TEST(TimelineChartSections, FailingCommentsEveryEightBars) {
    // 40000 ms are 20 bars of 2000 ms, which takes three groups of eight. The last group stays
    // whole and runs to bar 24, past the end.
    const std::vector<TimelineChart::Section> sections = TimelineChart::everyEightBars(0, 40000, 120.0);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[2].firstBar, 17u);
    EXPECT_EQ(sections[2].lastBar, 24u);
}

// One second of silence, then one of a full-scale sine (-3 dB).
TEST(SongLoudness, ColumnsFollowTheSongsPower) {
    ScratchDirectory scratch;
    const std::string path = (scratch / "song.wav").string();
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(16000, 0.0f);
    for (size_t i = 8000; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(i * 0.3));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing finishes the WAV header and flushes the data, so it has to come before the file is
    // loaded.
    sf_close(file);

    SoundData song;
    ASSERT_EQ(song.loadFile(path), 0);
    ASSERT_EQ(song.waitUntilComplete(), 0);
    // Six columns over 3000 ms cover 500 ms each: two of silence, two of sine and two after the
    // end of the song.
    const std::vector<float> columns = SongLoudness::columns(song, 0, 3000, 6);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0], 0.0f);
    EXPECT_EQ(columns[1], 0.0f);
    // A full-scale sine has an RMS of 1/sqrt(2), which is -3.01 dB. On a scale where 48 dB span
    // the range from 0 to 1, this gives 1 - 3.01 / 48 = 0.937.
    EXPECT_NEAR(columns[2], 1.0 - 3.01 / 48.0, 0.01);
    EXPECT_NEAR(columns[3], 1.0 - 3.01 / 48.0, 0.01);
    EXPECT_EQ(columns[4], 0.0f);  // after the song's end
}

// A tracker module's strip: its note sounds for its 16 rows, then nothing.
TEST(SongLoudness, ATrackerModuleMakesTheSameStrip) {
    ScratchDirectory scratch;
    const std::string path = scratch.write("song.xm", tiny_module::bytes()).string();
    SoundData song;
    ASSERT_EQ(song.loadFile(path), 0) << song.getLoadError();
    ASSERT_EQ(song.waitUntilComplete(), 0);
    // The range is twice the module's length, so each of the four columns covers half a length:
    // the first two hold the note and the last two lie behind the end.
    const std::vector<float> columns = SongLoudness::columns(song, 0, 2 * tiny_module::lengthMs, 4);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_GT(columns[0], 0.5f);
    EXPECT_NEAR(columns[1], columns[0], 0.02);
    EXPECT_EQ(columns[2], 0.0f);  // after the song's end
    EXPECT_EQ(columns[3], 0.0f);
}

// Rows reach 2^32 - 1; a span to the last row ends at the chart's right edge.
TEST_F(TimelineChartTest, ASpanToTheLastRowEndsAtTheRightEdge) {
    TrackContainer endless;
    TimelineParser parser;
    ASSERT_TRUE(parser.parse("instance title priority 0\n  start 0\n  stop 4294967295\n", endless));
    endless.setRowRate(outline.getRowRate());
    const std::string document = TimelineChart(endless, outline, {}, 120.0, {}).document();
    const std::vector<SvgElement> spans = svgElements(document, "span");
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].number("x") + spans[0].number("width"), TimelineChart::plotRight, 0.11);
    // The time shown is that of 2^32 - 1 ms: 4294967 s, or 71582 minutes and 47 seconds. The rows
    // themselves would last far longer at 50 ms each, so the time does not grow with them.
    EXPECT_EQ(spans[0].title, "title DisplayTexture into screen: rows 0-4294967295, 0:00 to 71582:47");
}

// A timeline track the instance's class does not declare is named, with the
// closest declared track within two edits as a suggestion.
#include "time/TrackNameCheck.h"

#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> layerTracks = {"alpha", "pos.x", "pos.y", "size.x", "size.y", "rot.z"};

// The edit distance by its definition: the cheapest of the three edits at
// the first letter, tried over every remainder.
size_t modelDistance(const std::string& a, const std::string& b) {
    if (a.empty()) return b.size();
    if (b.empty()) return a.size();
    const std::string restA = a.substr(1);
    const std::string restB = b.substr(1);
    return std::min({modelDistance(restA, b) + 1, modelDistance(a, restB) + 1,
                     modelDistance(restA, restB) + (a[0] == b[0] ? 0 : 1)});
}

}  // namespace

TEST(TrackNameCheck, NamesTheTrackAndSuggestsTheNearestDeclaredOne) {
    const struct {
        const char* track;
        std::string report;
    } cases[] = {
        {"alpha", ""},
        {"alpah", "layer (DisplayTexture) has no track 'alpah': did you mean 'alpha'?"},
        {"alph", "layer (DisplayTexture) has no track 'alph': did you mean 'alpha'?"},
        {"pos_x", "layer (DisplayTexture) has no track 'pos_x': did you mean 'pos.x'?"},
        // pos.x and pos.y are both one letter away: the first declared wins.
        {"pos.w", "layer (DisplayTexture) has no track 'pos.w': did you mean 'pos.x'?"},
        {"size.xy", "layer (DisplayTexture) has no track 'size.xy': did you mean 'size.x'?"},
        {"Alpha", "layer (DisplayTexture) has no track 'Alpha': did you mean 'alpha'?"},
        {"opacity", "layer (DisplayTexture) has no track 'opacity', its keys are not read"},
        {"rot.xyz", "layer (DisplayTexture) has no track 'rot.xyz': did you mean 'rot.z'?"},
        {"rotation", "layer (DisplayTexture) has no track 'rotation', its keys are not read"},
        {"", "layer (DisplayTexture) has no track '', its keys are not read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackNameCheck::problem("layer (DisplayTexture)", c.track, layerTracks), c.report) << c.track;
    }
    EXPECT_EQ(TrackNameCheck::problem("glow (GlowEffect)", "radius", {}),
              "glow (GlowEffect) has no track 'radius', its keys are not read");
}

// Thousands of random short names over a small alphabet (so that near names
// are common) against the definition and a plain search for the nearest.
TEST(TrackNameCheck, AgreesWithTheDefinitionOnRandomNames) {
    std::mt19937 random(31);
    const auto name = [&random]() {
        std::string text(random() % 7, 'a');
        for (char& c : text) c = "abc."[random() % 4];
        return text;
    };
    for (int i = 0; i < 5000; ++i) {
        const std::string a = name();
        const std::string b = name();
        ASSERT_EQ(TrackNameCheck::distance(a, b), modelDistance(a, b)) << a << " / " << b;
        std::vector<std::string> declared(random() % 5);
        for (std::string& track : declared) track = name();
        std::string expected;
        size_t best = 3;
        for (const std::string& track : declared) {
            if (modelDistance(a, track) < best) {
                best = modelDistance(a, track);
                expected = track;
            }
        }
        ASSERT_EQ(TrackNameCheck::nearest(a, declared), expected) << a;
    }
}

// The parser keeps the line of every track it opens, for these reports.
TEST(TrackNameCheck, TheParserKeepsEachTracksLine) {
    const std::string text =
        "# a layer and a glow\n"
        "instance layer priority 1\n"
        "  start 0\n"
        "  stop 40\n"
        "  track alpah\n"
        "    0 linear 1\n"
        "\n"
        "instance glow priority 2\n"
        "  start 0\n"
        "  stop 40\n"
        "  track radius\n";
    TrackContainer container;
    TimelineParser parser;
    ASSERT_TRUE(parser.parse(text, container)) << parser.getError();
    const std::vector<TimelineParser::TrackLine>& lines = parser.getTrackLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].instance, "layer");
    EXPECT_EQ(lines[0].track, "alpah");
    EXPECT_EQ(lines[0].line, 5);
    EXPECT_EQ(lines[1].instance, "glow");
    EXPECT_EQ(lines[1].track, "radius");
    EXPECT_EQ(lines[1].line, 11);
    // A second parse starts afresh.
    TrackContainer other;
    ASSERT_TRUE(parser.parse("instance solo priority 0\n  track x\n", other));
    ASSERT_EQ(parser.getTrackLines().size(), 1u);
    EXPECT_EQ(parser.getTrackLines()[0].line, 2);
}

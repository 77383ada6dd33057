/*
 * Pins down how display modes are offered in the launcher's menu and how its logo is built. One
 * group feeds lists of sizes to the label function and compares the whole text lists, since a
 * label can depend on the mode before it. Others check which sizes are offered for a desktop and
 * that repeats are dropped before labels are made. The logo test takes the picture apart line by
 * line as XPM text.
 */
#include "launcher/DisplayModes.h"
#include "launcher/LauncherLogo.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct LabelCase {
    std::vector<DisplayMode> modes;
    std::vector<std::string> labels;
};

class DisplayModeLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(DisplayModeLabels, ListedWithTheirAspect) {
    EXPECT_EQ(DisplayModes::itemLabels(GetParam().modes), GetParam().labels);
}

// The aspect is the widest known one that the mode reaches. 1366/768 is about 1.779 and reaches
// 16:9 (1.778), but 1360/768 is about 1.771 and falls back to 16:10. 2560/1080 is about 2.37 and
// still counts as 16:9. A height of 0 gives a label without an aspect.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModeLabels,
    testing::Values(
        LabelCase{{{1920, 1200}}, {"1920 X 1200 (16:10)"}},
        LabelCase{{{1280, 1024}}, {"1280 X 1024 (5:4)"}},
        LabelCase{{{2560, 1080}}, {"2560 X 1080 (16:9)"}},
        LabelCase{{{1920, 1080}, {1366, 768}, {1360, 768}}, {"1920 X 1080 (16:9)", "1366 X 768 (16:9)", "1360 X 768 (16:10)"}},
        LabelCase{{{1024, 768}, {720, 576}}, {"1024 X 768 (4:3)", "720 X 576 (5:4)"}},
        LabelCase{{{640, 512}}, {"640 X 512 (5:4)"}},
        // Narrower than 5:4: the previous mode's label is repeated; none before the first.
        LabelCase{{{1024, 768}, {720, 600}, {600, 800}}, {"1024 X 768 (4:3)", "720 X 600 (4:3)", "600 X 800 (4:3)"}},
        LabelCase{{{600, 800}, {1280, 720}}, {"600 X 800 ", "1280 X 720 (16:9)"}},
        LabelCase{{{640, 0}}, {"640 X 0 "}}));

TEST(DisplayModes, DesktopSizeFirstThenTheWideSizesThatFit) {
    const std::vector<DisplayMode> modes = DisplayModes::desktopModes(1280, 1024);
    // The count must stop the test when wrong, because the loop indexes the five expected sizes
    // with i - 1.
    ASSERT_EQ(modes.size(), 6u);
    EXPECT_EQ(modes[0].width, 1280);
    EXPECT_EQ(modes[0].height, 1024);
    const int expected[][2] = {{1280, 720}, {1024, 576}, {960, 540}, {854, 480}, {640, 360}};
    for (size_t i = 1; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].width, expected[i - 1][0]);
        EXPECT_EQ(modes[i].height, expected[i - 1][1]);
    }
}

// 1920 x 1080 is itself one of the wide sizes, so after the desktop's own entry the list must go
// straight on to 1600.
TEST(DisplayModes, DesktopSizeIsNotListedTwice) {
    const std::vector<DisplayMode> modes = DisplayModes::desktopModes(1920, 1080);
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[0].width, 1920);
    EXPECT_EQ(modes[1].width, 1600);
}

// SDL may list a size twice (two refresh rates); every menu text must then
// still be unique, or the menu merges two items and shifts the rest.
TEST(DisplayModes, RepeatedSizesAreListedOnceSoEveryMenuTextIsUnique) {
    // The second 1280 x 1024 doesn't follow the first directly, so comparing neighbours would not
    // be enough. The first occurrence keeps its place, which leaves three of the five.
    const std::vector<DisplayMode> listed = {{1920, 1080}, {1920, 1080}, {1280, 1024}, {800, 600}, {1280, 1024}};
    const std::vector<DisplayMode> modes = DisplayModes::distinct(listed);
    const std::vector<std::string> labels = DisplayModes::itemLabels(modes);
    EXPECT_EQ(labels, (std::vector<std::string>{"1920 X 1080 (16:9)", "1280 X 1024 (5:4)", "800 X 600 (4:3)"}));
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[2].width, 800);
    EXPECT_EQ(modes[2].height, 600);
}

// One bad dimension is enough: -1 x 768 gives an empty list, although the height is usable.
TEST(DisplayModes, UnknownDesktopOffersNothing) {
    EXPECT_TRUE(DisplayModes::desktopModes(0, 0).empty());
    EXPECT_TRUE(DisplayModes::desktopModes(-1, 768).empty());
}

TEST(LauncherLogo, IsA240By240GreyXpmWithTwoCharacterCodes) {
    const std::vector<std::string> lines = LauncherLogo::lines();
    // One header line, 119 colour lines and 240 pixel rows make 360 lines.
    ASSERT_EQ(lines.size(), 1u + 119u + 240u);
    EXPECT_EQ(lines[0], "240 240 119 2");
    std::set<std::string> codes;
    for (int i = 1; i <= 119; ++i) {
        const std::string& line = lines[i];
        // Two characters of code, four of " c #" and six hex digits make 12. The size is asserted
        // first because substr throws when it starts past the end.
        ASSERT_EQ(line.size(), 12u) << line;
        EXPECT_EQ(line.substr(2, 4), " c #");
        EXPECT_EQ(line.substr(6, 2), line.substr(8, 2)) << "grey: red equals green";
        EXPECT_EQ(line.substr(8, 2), line.substr(10, 2)) << "grey: green equals blue";
        codes.insert(line.substr(0, 2));
    }
    // The set drops repeats, so a size of 119 proves that no two colours share a code.
    EXPECT_EQ(codes.size(), 119u);
    std::set<std::string> used;
    // Index 120 is the first pixel row, after the header and the 119 colours. A row has 480
    // characters because each of its 240 pixels takes a two-character code.
    for (size_t row = 120; row < lines.size(); ++row) {
        ASSERT_EQ(lines[row].size(), 480u);
        for (size_t i = 0; i < 480; i += 2) {
            const std::string code = lines[row].substr(i, 2);
            ASSERT_TRUE(codes.count(code)) << "row " << row << " uses undefined code " << code;
            used.insert(code);
        }
    }
    EXPECT_GT(used.size(), 40u) << "the picture should use a real range of greys";
}

}  // namespace

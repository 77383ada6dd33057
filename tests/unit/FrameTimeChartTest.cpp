/*
 * Draws frame time charts from made-up times and reads the SVG text back to check its bars,
 * sections, budget lines, slowest seconds and labels. Expected positions come from the chart's own
 * x and y functions, so the tests check that the elements agree with its scales, not the scales
 * themselves. Most tests share one small fixture of 40 frames.
 */
#include "timedemo/FrameTimeChart.h"

#include "../support/SvgElements.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const FrameTimeChart::Run run{320, 180, "llvmpipe", "2026-01-02 03:04 UTC"};

// The "M x y V y" strokes of the frame bars.
struct Bar {
    double x, bottom, top;
};

// Reads the bars back from the path data: "M12.5 400V380" becomes a bar at x 12.5 from 400 up to
// 380. All bars must be in a single path; with none or several the result is empty and the
// caller's count check fails.
std::vector<Bar> barsOf(const std::string& document) {
    const std::vector<SvgElement> paths = svgElements(document, "frames");
    if (paths.size() != 1) return {};
    static const std::regex stroke(R"(M([-\d.]+) ([-\d.]+)V([-\d.]+))");
    const std::string& data = paths[0]["d"];
    std::vector<Bar> bars;
    for (auto m = std::sregex_iterator(data.begin(), data.end(), stroke); m != std::sregex_iterator(); ++m) {
        bars.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3])});
    }
    return bars;
}

// 10 fps from 0:15: one second in the section 0:00-0:16, three in 0:16-0:32;
// 0:17 is slow and one frame of 0:18 stalls.
std::vector<double> fixtureTimes() {
    // At 10 frames per second from 0:15, frames 20 to 29 fill the second 0:17, and frame 35 falls
    // at 18.5 seconds.
    std::vector<double> times(40, 10.0);
    for (int n = 20; n < 30; ++n) times[n] = 40.0;
    times[35] = 30.0;
    return times;
}

}  // namespace

// Frames are 100 ms apart, so frame n stands at 15000 + 100 n. The x may be off by a pixel, while
// the heights have a tolerance that just covers rounding to one decimal.
TEST(FrameTimeChart, OneBarPerFrameFromZeroToItsTime) {
    const FrameTimeChart chart(fixtureTimes(), 15000, 10, run);
    const std::vector<Bar> bars = barsOf(chart.document());
    ASSERT_EQ(bars.size(), 40u);
    for (size_t n = 0; n < bars.size(); ++n) {
        EXPECT_NEAR(bars[n].x, chart.x(15000.0 + 100.0 * n), 1.0) << n;
        EXPECT_NEAR(bars[n].bottom, FrameTimeChart::plotBottom, 0.06);
        EXPECT_NEAR(bars[n].top, chart.y(fixtureTimes()[n]), 0.06) << n;
    }
}

// The second section holds 19 frames of 10 ms, ten of 40 and one of 30. Its median is therefore
// 10.0, although its mean is above 20.
TEST(FrameTimeChart, SectionsAreShadedAlternatelyWithTheirMedians) {
    const std::string document = FrameTimeChart(fixtureTimes(), 15000, 10, run).document();
    const FrameTimeChart chart(fixtureTimes(), 15000, 10, run);
    const std::vector<SvgElement> sections = svgElements(document, "section");
    ASSERT_EQ(sections.size(), 2u);
    // The first band is cut at the range's start, the second at its end.
    EXPECT_NEAR(sections[0].number("x"), FrameTimeChart::plotLeft, 0.06);
    EXPECT_NEAR(sections[0].number("x") + sections[0].number("width"), chart.x(16000), 0.1);
    EXPECT_NEAR(sections[1].number("x"), chart.x(16000), 0.06);
    EXPECT_NEAR(sections[1].number("x") + sections[1].number("width"), FrameTimeChart::plotRight, 0.1);
    EXPECT_NE(sections[0]["fill"], sections[1]["fill"]);
    EXPECT_EQ(sections[1].title, "0:16-0:32: median 10.0 ms");

    const std::vector<SvgElement> medians = svgElements(document, "section-median");
    ASSERT_EQ(medians.size(), 2u);
    EXPECT_EQ(medians[0].text, "10.0 ms");
    const std::vector<SvgElement> lines = svgElements(document, "median");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1].number("y1"), chart.y(10.0), 0.06);
}

// The lines lie at about 16.7 and 33.3 ms, in that order. The axis has to reach at least 40, the
// slowest frame of the fixture.
TEST(FrameTimeChart, BudgetLinesSitAtSixtyAndThirtyFramesPerSecond) {
    const FrameTimeChart chart(fixtureTimes(), 15000, 10, run);
    const std::vector<SvgElement> lines = svgElements(chart.document(), "budget");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].number("y1"), chart.y(1000.0 / 60.0), 0.06);
    EXPECT_NEAR(lines[1].number("y1"), chart.y(1000.0 / 30.0), 0.06);
    EXPECT_NEAR(lines[0].number("x1"), FrameTimeChart::plotLeft, 0.06);
    EXPECT_NEAR(lines[0].number("x2"), FrameTimeChart::plotRight, 0.06);
    EXPECT_GE(chart.getAxisMax(), 40.0);
}

// A second is ranked by its mean: 0:18 has nine frames of 10 ms and one of 30, which gives 120 /
// 10 = 12.0. The mark sits in the middle of its second, so 0:17 is marked at 17500.
TEST(FrameTimeChart, TheFiveSlowestSecondsAreMarkedSlowestFirst) {
    const FrameTimeChart chart(fixtureTimes(), 15000, 10, run);
    const std::string document = chart.document();
    const std::vector<SvgElement> marks = svgElements(document, "slow");
    const std::vector<SvgElement> labels = svgElements(document, "slow-label");
    ASSERT_EQ(marks.size(), 4u);  // only four seconds have frames
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "0:17  40.0 ms");
    EXPECT_EQ(labels[1].text, "0:18  12.0 ms");
    EXPECT_NEAR(marks[0].number("cx"), chart.x(17500), 0.06);
    EXPECT_NEAR(marks[0].number("cy"), chart.y(40.0), 0.06);
    // The smaller y is higher up, so the slowest second heads the list.
    EXPECT_LT(labels[0].number("y"), labels[1].number("y"));
}

// Forty frames at 10 per second last 4 seconds, so the time labels run from 0:15 to the range's
// end at 0:19, both included.
TEST(FrameTimeChart, TitleAndAxesNameTheRun) {
    const std::string document = FrameTimeChart(fixtureTimes(), 15000, 10, run).document();
    const std::vector<SvgElement> title = svgElements(document, "title");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Frame time: 320x180, 10 fps, llvmpipe, 2026-01-02 03:04 UTC");
    std::vector<std::string> times;
    for (const SvgElement& label : svgElements(document, "x-label")) times.push_back(label.text);
    EXPECT_EQ(times, (std::vector<std::string>{"0:15", "0:16", "0:17", "0:18", "0:19"}));
    const std::vector<SvgElement> values = svgElements(document, "y-label");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0].text, "0");
    EXPECT_EQ(values[1].text, "5");
}

// 4,800 frames share the pixel columns: each column's bar reaches its slowest frame.
TEST(FrameTimeChart, FramesThatShareAColumnBecomeOneBarAsTallAsTheSlowest) {
    std::vector<double> times(4800, 20.0);
    times[2400] = 35.0;
    const FrameTimeChart chart(times, 0, 30, run);
    const std::string document = chart.document();
    const std::vector<Bar> bars = barsOf(document);
    EXPECT_LE(bars.size(), static_cast<size_t>(FrameTimeChart::plotRight - FrameTimeChart::plotLeft));
    // The upper limit alone would also pass with far too few bars, so this makes sure that the
    // detail is kept.
    EXPECT_GT(bars.size(), 1000u);
    int tall = 0;
    // Counts the bars that rise above the 30 ms line. Only the 35 ms frame does so, and it must
    // show even though it shares its column with frames of 20 ms.
    for (const Bar& bar : bars) tall += bar.top < chart.y(30.0);
    EXPECT_EQ(tall, 1);
    EXPECT_LT(document.size(), 300u * 1024u);
}

// With no times there is no slowest frame and no median to work from, yet the document must still
// be made, with its title and without bars or sections.
TEST(FrameTimeChart, NoFramesGiveATitleAndNothingElse) {
    const std::string document = FrameTimeChart({}, 0, 60, run).document();
    EXPECT_EQ(svgElements(document, "title").size(), 1u);
    EXPECT_TRUE(svgElements(document, "frames").empty());
    EXPECT_TRUE(svgElements(document, "section").empty());
}

/*
 * Draws a run's frame times as an SVG picture, all from within the constructor. Frame times are in
 * milliseconds; x maps demo time and y maps frame time to picture coordinates, and the draw
 * methods place their data through these two. Both depend on spanMs and axisMax, which are
 * therefore settled before any drawing. The same frames are shown at three scales: single frames
 * as bars, whole seconds as marks for the slowest, and sections as shaded bands with their
 * medians.
 */
#include "timedemo/FrameTimeChart.h"

#include "timedemo/FrameTimeStats.h"
#include "time/DemoTime.h"
#include "time/FixedStepTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double plotWidth = FrameTimeChart::plotRight - FrameTimeChart::plotLeft;
constexpr double plotHeight = FrameTimeChart::plotBottom - FrameTimeChart::plotTop;
const char* const ink = "#303030";
const char* const faint = "#d8d8d8";

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", value);
    return text;
}

// A round step that gives at most ten grid lines up to limit.
double gridStep(double limit) {
    // Takes the smallest step that fits: for a limit of 66, step 5 would need 13.2 intervals, so
    // 10 is chosen.
    for (const double step : {5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0, 2000.0}) {
        if (limit / step <= 10.0) return step;
    }
    return 5000.0;
}

// The plot reaches a little above the slow frames but does not give a single
// stall the whole height: frames beyond twice the 99th percentile are cut at
// the top. Never below 40 ms, so both budget lines show.
double axisMaxFor(const FrameTimeStats& stats) {
    // With a worst frame of 300 ms and a 99th percentile of 30 ms the limit is 60, so the stall is
    // cut. If the worst is 50 ms, the limit is 50 and nothing is cut.
    const double limit = std::max(40.0, std::min(stats.worst, 2.0 * stats.p99));
    const double step = gridStep(limit);
    // Rounds up to a whole step so that the top edge falls on a grid line: 66 with step 10 becomes
    // 70.
    return std::ceil(limit / step) * step;
}

// At most about sixteen labels along the time axis.
uint32_t timeStepMs(double spanMs) {
    for (const uint32_t seconds : {1u, 2u, 5u, 10u, 15u, 30u, 60u, 120u, 300u}) {
        // A run of 180 seconds would need 18 labels at 10 seconds, so it gets a step of 15 seconds
        // and 12 intervals.
        if (spanMs / (seconds * 1000.0) <= 16.0) return seconds * 1000u;
    }
    return 600000u;
}

}  // namespace

// The initialisers read this->fps, the member raised to at least 1, because the parameter of the
// same name may be 0 and would divide by zero. The span follows from the frame count, not from the
// measured times: 1800 frames at 60 fps cover 30000 ms of demo time however long they took to
// render.
FrameTimeChart::FrameTimeChart(const std::vector<double>& frameTimes, uint32_t from, uint32_t fps, const Run& run)
    : frameTimes(frameTimes),
      from(from),
      fps(fps > 0 ? fps : 1),
      spanMs(static_cast<double>(frameTimes.size()) * 1000.0 / this->fps),
      axisMax(axisMaxFor(FrameTimeStats::of(frameTimes))),
      sections(from, this->fps),
      svg(pictureWidth, pictureHeight) {
    svg.rect("background", 0, 0, pictureWidth, pictureHeight, "#ffffff");
    drawTitle(run);
    // A run without frames yields just the background, title and frame count. Otherwise the calls
    // go from back to front, since SVG paints later elements over earlier ones: the filled bands
    // must precede the grid and bars, and the marks for slow seconds follow the bars.
    if (frameTimes.empty()) return;
    drawSections();
    drawGrid();
    drawBudgetLines();
    drawFrames();
    drawSlowestSeconds();
    drawTimeAxis();
}

// Maps from to plotLeft and from + spanMs to plotRight. Times outside that range land outside the
// plot, so callers clip or clamp where that can happen. An empty span puts everything at plotLeft
// instead of dividing by zero.
double FrameTimeChart::x(double demoMs) const {
    return spanMs > 0.0 ? plotLeft + (demoMs - from) * plotWidth / spanMs : plotLeft;
}

// SVG's y grows downwards, hence the subtraction from plotBottom. With an axisMax of 40, a 20 ms
// frame lies halfway up, and one of 90 ms is held at plotTop. axisMaxFor never returns less than
// 40, so the divisor is not zero.
double FrameTimeChart::y(double frameMs) const {
    return plotBottom - std::clamp(frameMs, 0.0, axisMax) / axisMax * plotHeight;
}

uint32_t FrameTimeChart::frameTime(size_t frame) const { return from + FixedStepTimer::frameOffset(frame, fps); }

void FrameTimeChart::drawTitle(const Run& run) {
    svg.text("title", {plotLeft, 30},
             "Frame time: " + std::to_string(run.width) + "x" + std::to_string(run.height) + ", " +
                 std::to_string(fps) + " fps, " + run.renderer + ", " + run.date,
             18, ink, SvgWriter::Start, true);
    const FrameTimeStats stats = FrameTimeStats::of(frameTimes);
    std::string summary = std::to_string(stats.frames) + " frames";
    if (!frameTimes.empty()) {
        // Counts the frames that y holds at the top edge, so the summary can say that their bars
        // are shorter than their real times.
        const auto cut = std::count_if(frameTimes.begin(), frameTimes.end(), [this](double t) { return t > axisMax; });
        summary += " from " + demo_time::minutesText(from) + ": median " + milliseconds(stats.median) +
                   ", 95th percentile " + milliseconds(stats.p95) + ", 99th percentile " + milliseconds(stats.p99) +
                   ", worst " + milliseconds(stats.worst);
        if (cut > 0)
            summary += "; " + std::to_string(cut) + " frames above " + milliseconds(axisMax) + " reach the top";
    }
    svg.text("summary", {plotLeft, 52}, summary, 13, ink);
}

// Bands of the per-section table, shaded alternately, each with its median
// written above it and drawn across it.
void FrameTimeChart::drawSections() {
    const uint32_t length = sections.getSectionMs();
    const double end = from + spanMs;
    int index = 0;
    for (const SectionReport::SectionSummary& section : sections.sections(frameTimes)) {
        // A section may begin before the run or end after it, so its band is clipped to the
        // frames' range: a section starting at 10000 in a run from 12000 is drawn from 12000. The
        // tooltip text below still names the section's full bounds.
        const double left = x(std::max<double>(section.start, from));
        const double right = x(std::min<double>(section.start + static_cast<double>(length), end));
        svg.rect("section", left, plotTop, right - left, plotHeight, index % 2 == 0 ? "#e6ecf5" : "#f7f8fa",
                 demo_time::minutesText(section.start) + "-" + demo_time::minutesText(section.start + length) +
                     ": median " + milliseconds(section.median));
        svg.line("median", {left, y(section.median)}, {right, y(section.median)}, "#1f8a4c", 1.5, true);
        svg.text("section-median", {(left + right) / 2, plotTop - 8}, milliseconds(section.median), 11, "#1f8a4c",
                 SvgWriter::Middle);
        ++index;
    }
}

void FrameTimeChart::drawGrid() {
    // Yields the same step axisMaxFor used, because rounding up to a whole step never exceeds ten
    // intervals. An axis of 70 gets lines at 0, 10 and so on to 70.
    const double step = gridStep(axisMax);
    // The small margin keeps the top line if the sum should come out slightly above axisMax.
    for (double value = 0.0; value <= axisMax + 0.001; value += step) {
        svg.line("grid", {plotLeft, y(value)}, {plotRight, y(value)}, faint, 0.5);
        svg.text("y-label", {plotLeft - 6, y(value) + 4}, SvgWriter::number(value), 11, ink, SvgWriter::End);
    }
    svg.verticalText("y-caption", {18, (plotTop + plotBottom) / 2}, "frame time (ms)", 12, ink);
}

// The two labels sit at opposite ends: on a slow run both lines lie close together.
void FrameTimeChart::drawBudgetLines() {
    // Only x of each point is used; the 0 is a filler, as the label's height comes from
    // y(budget.ms) in the loop.
    const struct {
        double ms;
        const char* label;
        const char* colour;
        SvgWriter::Point at;
        SvgWriter::Anchor anchor;
    } budgets[] = {{1000.0 / 60.0, "16.7 ms (60 fps)", "#d08b00", {plotLeft + 4, 0}, SvgWriter::Start},
                   {1000.0 / 30.0, "33.3 ms (30 fps)", "#c0392b", {plotRight - 4, 0}, SvgWriter::End}};
    for (const auto& budget : budgets) {
        svg.line("budget", {plotLeft, y(budget.ms)}, {plotRight, y(budget.ms)}, budget.colour, 1.0, true);
        svg.text("budget-label", {budget.at.x, y(budget.ms) - 4}, budget.label, 11, budget.colour, budget.anchor);
    }
}

// One bar per pixel column, from zero to the slowest frame that falls there.
void FrameTimeChart::drawFrames() {
    // -1 marks a column no frame falls into, which keeps it apart from a frame time of 0.
    std::vector<double> columns(static_cast<size_t>(plotWidth), -1.0);
    for (size_t n = 0; n < frameTimes.size(); ++n) {
        // Limits the index to the last column, so rounding at the right edge cannot write past the
        // vector.
        const auto column = static_cast<size_t>(std::clamp(x(frameTime(n)) - plotLeft, 0.0, plotWidth - 1.0));
        // Keeping the maximum lets a single slow frame stay visible: 16 and 48 ms in one column
        // give a bar of 48.
        columns[column] = std::max(columns[column], frameTimes[n]);
    }
    std::string bars;
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column] < 0.0) continue;
        // The half pixel centres the one-unit stroke on its column.
        bars += SvgWriter::moveTo({plotLeft + column + 0.5, plotBottom}) + SvgWriter::verticalTo(y(columns[column]));
    }
    svg.path("frames", bars, "#3b6fb6", 1.0);
}

// The slowest seconds by the mean of their frames, each marked where its mean
// lies and labelled on a row of its own near the top, slowest first.
void FrameTimeChart::drawSlowestSeconds() {
    std::vector<SectionReport::SecondSummary> seconds = sections.seconds(frameTimes);
    // A stable sort leaves seconds of equal mean in their incoming order, so the same data marks
    // the same seconds each time.
    std::stable_sort(seconds.begin(), seconds.end(), [](const auto& a, const auto& b) { return a.mean > b.mean; });
    seconds.resize(std::min<size_t>(seconds.size(), slowestMarked));
    for (size_t rank = 0; rank < seconds.size(); ++rank) {
        // Aims at the middle of the second, for example 12500 ms for second 12. The clamp matters
        // when the run starts or stops partway through a second and that middle lies outside the
        // plot.
        const double centre = std::clamp(x(seconds[rank].second * 1000.0 + 500.0), plotLeft, plotRight);
        const double labelY = plotTop + 14.0 + 13.0 * static_cast<double>(rank);
        svg.line("slow-line", {centre, labelY + 3}, {centre, y(seconds[rank].mean)}, "#c0392b", 0.75);
        svg.circle("slow", {centre, y(seconds[rank].mean)}, 3.5, "#c0392b");
        // Labels near the right edge read leftwards from their mark.
        const bool leftwards = centre > plotRight - 110.0;
        svg.text("slow-label", {leftwards ? centre - 4 : centre + 4, labelY},
                 demo_time::minutesText(seconds[rank].second * 1000) + "  " + milliseconds(seconds[rank].mean), 11,
                 "#c0392b", leftwards ? SvgWriter::End : SvgWriter::Start);
    }
}

void FrameTimeChart::drawTimeAxis() {
    svg.line("axis", {plotLeft, plotBottom}, {plotRight, plotBottom}, ink);
    const uint32_t step = timeStepMs(spanMs);
    const double end = from + spanMs;
    // Starts at the first multiple of step not before from, so labels show round times: from 12000
    // with step 5000 gives 16999 / 5000 = 3, hence 15000.
    for (uint64_t time = (from + step - 1) / step * uint64_t{step}; time <= end; time += step) {
        const double at = x(static_cast<double>(time));
        svg.line("x-tick", {at, plotBottom}, {at, plotBottom + 5}, ink);
        svg.text("x-label", {at, plotBottom + 18}, demo_time::minutesText(static_cast<uint32_t>(time)), 11, ink,
                 SvgWriter::Middle);
    }
    svg.text("x-caption", {(plotLeft + plotRight) / 2, plotBottom + 38}, "demo time (m:ss)", 12, ink,
             SvgWriter::Middle);
}

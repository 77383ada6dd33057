#include "TimelineChart.h"

#include "time/DemoTime.h"
#include "time/TrackContainer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

constexpr double plotWidth = TimelineChart::plotRight - TimelineChart::plotLeft;
constexpr double headerHeight = 62.0;
constexpr double tickLabelsHeight = 32.0;
constexpr double laneGap = 6.0;
const char* const ink = "#303030";
const char* const grey = "#707070";
const char* const screenColour = "#4f7fd9";
const char* const bufferColours[] = {"#e07b39", "#3aa757", "#a05fd0", "#d64f7a",
                                     "#2bb3b3", "#c9a227", "#8e6c4e", "#7f8c8d"};

// A comment with its decoration of dashes and blanks taken off.
std::string noteOf(const std::string& comment) {
    const size_t first = comment.find_first_not_of("#- \t\r");
    const size_t last = comment.find_last_not_of("#- \t\r");
    return first == std::string::npos ? "" : comment.substr(first, last - first + 1);
}

std::string valueText(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Text of about 6 pixels a character at 10 pixels high fits this width.
bool fits(const std::string& text, double width) { return static_cast<double>(text.size()) * 6.0 + 6.0 <= width; }

double laneHeight(const TrackSet& set) {
    return TimelineChart::spanHeight + set.getTrackCount() * TimelineChart::trackHeight + laneGap;
}

// Keeps the corners of a curve: points inside a level run add nothing.
std::vector<SvgWriter::Point> corners(const std::vector<SvgWriter::Point>& points) {
    std::vector<SvgWriter::Point> kept;
    for (size_t i = 0; i < points.size(); ++i) {
        const bool inside = i > 0 && i + 1 < points.size() &&
                            SvgWriter::number(points[i - 1].y) == SvgWriter::number(points[i].y) &&
                            SvgWriter::number(points[i + 1].y) == SvgWriter::number(points[i].y);
        if (!inside) kept.push_back(points[i]);
    }
    return kept;
}

// The comments' bar marks are read by plain scanning: however long a comment
// is, reading it takes no more stack.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

size_t skipDigits(const std::string& text, size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

// The word (lower case) at `at`, in any case.
bool wordAt(const std::string& text, size_t at, const char* word) {
    for (; *word; ++word, ++at) {
        if (at >= text.size() || std::tolower(static_cast<unsigned char>(text[at])) != *word) return false;
    }
    return true;
}

// "N-M" (blanks allowed around the dash) at `at`: its end, or npos. Numbers of
// more than nine digits are no bars of a demo: the range is read but left out.
size_t readRange(const std::string& text, size_t at, std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    const size_t firstEnd = skipDigits(text, at);
    if (firstEnd == at) return std::string::npos;
    const size_t dash = skipBlanks(text, firstEnd);
    if (dash >= text.size() || text[dash] != '-') return std::string::npos;
    const size_t second = skipBlanks(text, dash + 1);
    const size_t secondEnd = skipDigits(text, second);
    if (secondEnd == second) return std::string::npos;
    if (firstEnd - at <= 9 && secondEnd - second <= 9) {
        ranges.emplace_back(static_cast<uint32_t>(std::stoul(text.substr(at, firstEnd - at))),
                            static_cast<uint32_t>(std::stoul(text.substr(second, secondEnd - second))));
    }
    return secondEnd;
}

// "bars N-M" at `at`, followed by any number of ", N-M" or "and N-M": the end
// of the list, or npos when none starts there.
size_t readBarList(const std::string& text, size_t at, std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    if (!wordAt(text, at, "bars")) return std::string::npos;
    const size_t first = skipBlanks(text, at + 4);
    if (first == at + 4) return std::string::npos;
    size_t end = readRange(text, first, ranges);
    while (end != std::string::npos) {
        size_t next = skipBlanks(text, end);
        if (next < text.size() && text[next] == ',') {
            next += 1;
        } else if (wordAt(text, next, "and")) {
            next += 3;
        } else {
            break;
        }
        const size_t rangeEnd = readRange(text, skipBlanks(text, next), ranges);
        if (rangeEnd == std::string::npos) break;
        end = rangeEnd;
    }
    return end;
}

// Every range of every bar list in the comment, in order.
std::vector<std::pair<uint32_t, uint32_t>> barRangesOf(const std::string& comment) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (size_t at = 0; at < comment.size();) {
        const size_t end = readBarList(comment, at, ranges);
        at = end == std::string::npos ? at + 1 : end;
    }
    return ranges;
}

}  // namespace

std::vector<TimelineChart::Section> TimelineChart::sectionsOf(const std::string& timelineText) {
    std::vector<Section> found;
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::istringstream in(timelineText);
    for (std::string line; std::getline(in, line);) {
        const size_t hash = line.find('#');
        if (hash == std::string::npos) continue;
        const std::string comment = line.substr(hash);
        for (const auto& [first, last] : barRangesOf(comment)) {
            if (first < 1 || last < first || !seen.insert({first, last}).second) continue;
            found.push_back({first, last, noteOf(comment)});
        }
    }
    return found;
}

std::vector<TimelineChart::Section> TimelineChart::everyEightBars(uint32_t fromMs, uint32_t toMs, double bpm) {
    const double bar = 4.0 * 60000.0 / bpm;
    std::vector<Section> found;
    for (uint32_t first = 1; (first - 1) * bar < toMs; first += barsPerTick) {
        if ((first - 1 + barsPerTick) * bar > fromMs) found.push_back({first, first + barsPerTick - 1, ""});
    }
    return found;
}

TimelineChart::TimelineChart(const TrackContainer& tracks, const ScriptOutline& script,
                             const std::vector<Section>& sections, double bpm, const std::vector<float>& loudness)
    : script(script), bpm(bpm > 0.0 ? bpm : 120.0), sections(sections), svg(pictureWidth, 0) {
    for (const auto& [name, set] : tracks.getSets()) lanes.push_back(set.get());
    std::stable_sort(lanes.begin(), lanes.end(), [](const TrackSet* a, const TrackSet* b) {
        return a->getStartStop().getPriority() < b->getStartStop().getPriority();
    });
    collectTargets();
    layoutSections();

    const double loudnessTop = headerHeight;
    const double sectionsTop = loudnessTop + (loudness.empty() ? 22.0 : loudnessHeight + 8.0);
    const double ticksTop = sectionsTop + sectionRowCount * sectionRowHeight + 4.0;
    double lanesTop = ticksTop + tickLabelsHeight;
    height = lanesTop;
    for (const TrackSet* set : lanes) height += laneHeight(*set);
    height += 10.0;

    svg = SvgWriter(pictureWidth, static_cast<int>(std::ceil(height)));
    svg.rect("background", 0, 0, pictureWidth, std::ceil(height), "#ffffff");
    drawHeader();
    drawLoudness(loudness, loudnessTop);
    drawTicks(ticksTop, height - 10.0);
    drawSections(sectionsTop);
    for (size_t index = 0; index < lanes.size(); ++index) {
        drawLane(*lanes[index], index, lanesTop);
        lanesTop += laneHeight(*lanes[index]);
    }
}

// m:ss of a time that may lie beyond the 32-bit clock (shown as its end).
std::string TimelineChart::timeText(double ms) {
    return demo_time::minutesText(static_cast<uint32_t>(std::clamp(ms, 0.0, 4294967295.0)));
}

std::string TimelineChart::document() const { return svg.document(); }

bool TimelineChart::save(const std::string& path) const { return svg.save(path); }

double TimelineChart::x(double demoMs) const {
    const double start = script.getStart();
    const double span = static_cast<double>(script.getStop()) - start;
    return plotLeft + std::clamp(demoMs - start, 0.0, span) * plotWidth / span;
}

// The screen has its colour; framebuffer objects take theirs in name order.
void TimelineChart::collectTargets() {
    std::set<std::string> buffers;
    for (const TrackSet* set : lanes) {
        for (const StartStopKeyframe& keyframe : set->getStartStop().getKeyframes()) {
            if (keyframe.kind == StartKeyframe && keyframe.target != "screen") buffers.insert(keyframe.target);
        }
    }
    size_t index = 0;
    for (const std::string& buffer : buffers) {
        targetColours[buffer] = bufferColours[index++ % (sizeof(bufferColours) / sizeof(bufferColours[0]))];
    }
}

std::string TimelineChart::colourOf(const std::string& target) const {
    const auto found = targetColours.find(target);
    return found == targetColours.end() ? screenColour : found->second;
}

// Sections go on rows, each on the first row where it overlaps nothing.
void TimelineChart::layoutSections() {
    std::vector<uint32_t> rowEnds;
    for (const Section& section : sections) {
        size_t row = 0;
        while (row < rowEnds.size() && rowEnds[row] >= section.firstBar) ++row;
        if (row == rowEnds.size()) rowEnds.push_back(0);
        rowEnds[row] = section.lastBar;
        sectionRows.push_back(static_cast<int>(row));
    }
    sectionRowCount = static_cast<int>(rowEnds.size());
}

void TimelineChart::drawHeader() {
    int trackCount = 0;
    for (const TrackSet* set : lanes) trackCount += set->getTrackCount();
    svg.text("title", {12, 26},
             "Timeline: " + std::to_string(lanes.size()) + " instances, " + std::to_string(trackCount) +
                 " value tracks, " + demo_time::minutesText(script.getStart()) + " to " +
                 demo_time::minutesText(script.getStop()) + ", " + valueText(bpm) + " BPM, " +
                 std::to_string(script.getRowRate()) + " rows per second",
             18, ink, SvgWriter::Start, true);
    double at = 12.0;
    svg.text("legend", {at, 48}, "targets:", 11, ink);
    at += 56.0;
    std::vector<std::string> targets{"screen"};
    for (const auto& [name, colour] : targetColours) targets.push_back(name);
    for (const std::string& target : targets) {
        svg.rect("legend-swatch", at, 39, 12, 12, colourOf(target), target);
        svg.text("legend", {at + 16, 48}, target, 11, ink);
        at += 28.0 + target.size() * 6.5;
    }
}

void TimelineChart::drawLoudness(const std::vector<float>& loudness, double top) {
    if (loudness.empty()) {
        svg.text("no-music", {plotLeft, top + 12}, "No song given (--music FILE): no loudness strip", 11, grey);
        return;
    }
    svg.text("strip-label", {12, top + loudnessHeight / 2 + 4}, "song loudness", 11, ink);
    const double bottom = top + loudnessHeight;
    std::string bars;
    const double width = plotWidth / static_cast<double>(loudness.size());
    for (size_t column = 0; column < loudness.size(); ++column) {
        if (loudness[column] <= 0.0f) continue;
        bars += SvgWriter::moveTo({plotLeft + (column + 0.5) * width, bottom}) +
                SvgWriter::verticalTo(bottom - loudness[column] * loudnessHeight);
    }
    svg.path("loudness", bars, "#8a8fa0", width);
}

void TimelineChart::drawSections(double top) {
    const double bottom = height - 10.0;
    if (!sections.empty()) svg.text("strip-label", {12, top + 12}, "sections (bars)", 11, ink);
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& section = sections[i];
        const double left = x(barMs(section.firstBar));
        const double right = x(barMs(section.lastBar + 1));
        const double y = top + sectionRows[i] * sectionRowHeight;
        const std::string label = std::to_string(section.firstBar) + "-" + std::to_string(section.lastBar);
        svg.line("section-mark", {left, y}, {left, bottom}, "#9aa5b1", 0.75, true);
        svg.rect("section", left, y + 1, std::max(right - left, 1.0), sectionRowHeight - 2,
                 i % 2 == 0 ? "#dfe6ef" : "#eef1e4", section.note.empty() ? "bars " + label : section.note);
        if (fits(label, right - left)) svg.text("section-label", {left + 3, y + 12}, label, 10, ink);
    }
}

// A tick every eight bars from bar 1, with the bar and its time.
void TimelineChart::drawTicks(double top, double bottom) {
    for (uint32_t bar = 1; barMs(bar) <= script.getStop(); bar += barsPerTick) {
        if (barMs(bar) < script.getStart()) continue;
        const double at = x(barMs(bar));
        svg.line("tick", {at, top}, {at, bottom}, "#d4d4d4", 0.75);
        svg.text("tick-label", {at + 2, top + 12}, "bar " + std::to_string(bar), 10, ink);
        svg.text("tick-time", {at + 2, top + 24}, demo_time::minutesText(static_cast<uint32_t>(barMs(bar))), 10,
                 grey);
    }
}

void TimelineChart::drawLane(const TrackSet& set, size_t index, double top) {
    const std::string className = script.classOf(set.getName());
    svg.rect("lane", 0, top, pictureWidth, laneHeight(set) - laneGap / 2, index % 2 == 0 ? "#f4f5f7" : "#fafafa");
    svg.text("lane-label", {8, top + 12},
             set.getName() + "  " + (className.empty() ? "(not in the script)" : className) + "  p" +
                 std::to_string(set.getStartStop().getPriority()),
             11, ink);
    drawSpans(set, top);
    double trackTop = top + spanHeight;
    for (int i = 0; i < set.getTrackCount(); ++i) {
        drawTrack(set.getName(), set.getTrackAt(i), trackTop);
        trackTop += trackHeight;
    }
}

// Each start opens a span up to and with the next stop's row; a start with
// no keyframe after it draws in its own row only.
void TimelineChart::drawSpans(const TrackSet& set, double top) {
    const std::vector<StartStopKeyframe>& keyframes = set.getStartStop().getKeyframes();
    const std::string className = script.classOf(set.getName());
    const std::string name = className.empty() ? set.getName() : set.getName() + " " + className;
    for (size_t i = 0; i < keyframes.size(); ++i) {
        if (keyframes[i].kind != StartKeyframe) continue;
        const uint32_t first = keyframes[i].row;
        const bool closed = i + 1 < keyframes.size();
        const uint32_t last = !closed                                  ? first
                              : keyframes[i + 1].kind == StartKeyframe ? keyframes[i + 1].row - 1
                                                                       : keyframes[i + 1].row;
        const double left = x(rowMs(first));
        const double right = x(rowMs(uint64_t{last} + 1));
        svg.rect("span", left, top + 1, std::max(right - left, 1.0), spanHeight - 3, colourOf(keyframes[i].target),
                 name + " into " + keyframes[i].target + ": rows " + std::to_string(first) + "-" +
                     std::to_string(last) + ", " + timeText(rowMs(first)) + " to " +
                     timeText(rowMs(uint64_t{last} + 1)));
        if (fits(name, right - left)) svg.text("span-label", {left + 3, top + 11}, name, 10, "#ffffff");
    }
}

// The curve sampled at every row (at most eight rows a pixel column), each
// column keeping its lowest and highest value in the order they came, so a
// short hold or jump still shows; scaled from low at the row's bottom to high
// at its top (a level track runs through the middle).
std::vector<SvgWriter::Point> TimelineChart::curve(const TrackInterpolate& track, double low, double high,
                                                   double top) const {
    const double bottom = top + trackHeight - 1.5;
    const double scale = high > low ? (trackHeight - 3.0) / (high - low) : 0.0;
    const auto yOf = [&](double value) {
        return high > low ? bottom - (std::clamp(value, low, high) - low) * scale : bottom - (trackHeight - 3.0) / 2;
    };
    const int rate = script.getRowRate();
    const uint64_t firstRow = (uint64_t{script.getStart()} * static_cast<uint64_t>(rate) + 999) / 1000;
    const uint64_t endRow = demo_time::rowAt(script.getStop(), rate);
    const uint64_t step = std::max<uint64_t>(1, (endRow - firstRow) / static_cast<uint64_t>(plotWidth * 8));
    std::vector<SvgWriter::Point> points;
    int column = -1;
    // Within a column: its lowest and highest point and when each came.
    SvgWriter::Point lowest, highest;
    int lowestAt = 0, highestAt = 0, sample = 0;
    const auto flush = [&]() {
        if (column < 0) return;
        points.push_back(lowestAt <= highestAt ? lowest : highest);
        if (lowest.y != highest.y) points.push_back(lowestAt <= highestAt ? highest : lowest);
    };
    for (uint64_t row = firstRow; row <= endRow; row += step) {
        // The first millisecond of the row, so the track reads this row.
        const auto ms = static_cast<uint32_t>(demo_time::rowStart(row, rate));
        const double value = track.getValue(ms);
        if (!std::isfinite(value)) continue;
        const int pixel = static_cast<int>(std::min(x(ms) - plotLeft, plotWidth - 1.0));
        const SvgWriter::Point point{plotLeft + pixel + 0.5, yOf(value)};
        ++sample;
        if (pixel != column) {
            flush();
            column = pixel;
            lowest = highest = point;
            lowestAt = highestAt = sample;
        } else if (point.y > lowest.y) {
            lowest = point;
            lowestAt = sample;
        } else if (point.y < highest.y) {
            highest = point;
            highestAt = sample;
        }
    }
    flush();
    return corners(points);
}

void TimelineChart::drawTrack(const std::string& instance, const TrackInterpolate& track, double top) {
    const std::vector<InterpolateKeyframe>& keys = track.getKeyframes();
    double low = 0.0, high = 0.0;
    bool any = false;
    for (const InterpolateKeyframe& key : keys) {
        if (!std::isfinite(key.value)) continue;
        low = any ? std::min<double>(low, key.value) : key.value;
        high = any ? std::max<double>(high, key.value) : key.value;
        any = true;
    }
    svg.beginGroup("track",
                   instance + " " + track.getName() + ": " +
                       (keys.empty() ? "no keys (reads 0)"
                                     : "from " + valueText(low) + " to " + valueText(high) + ", " +
                                           std::to_string(keys.size()) + (keys.size() == 1 ? " key" : " keys")));
    svg.rect("track-area", 0, top, pictureWidth, trackHeight, "transparent");
    svg.text("track-label", {20, top + 8}, track.getName(), 8, grey);
    svg.polyline("track-line", curve(track, low, high, top), "#404040", 1.0);
    svg.endGroup();
}

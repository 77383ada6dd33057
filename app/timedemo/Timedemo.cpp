/*
 * Measures how long each frame of a render range takes and passes the times to the text report and
 * the chart. start() comes first, then onFrame() after each drawn frame until it returns false.
 * The member last carries one frame's end to the next call, so an interval covers everything
 * between two calls.
 */
#include "timedemo/Timedemo.h"

#include "timedemo/FrameTimeChart.h"
#include "timedemo/FrameTimeStats.h"
#include "InterruptFlag.h"
#include "timedemo/SectionReport.h"

#include "core/Log.h"

#include <ctime>
#include <iostream>

namespace {

// "2026-03-14 21:05 UTC"
std::string currentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

}  // namespace

// Reserving room for the whole range up front keeps the vector from reallocating between timed
// frames.
Timedemo::Timedemo(const RenderRange& range) : range(range) { frameTimes.reserve(range.frames); }

void Timedemo::start() { last = std::chrono::steady_clock::now(); }

// The first timed frame is timed from the end of the pre-roll's last.
bool Timedemo::onFrame() {
    const auto now = std::chrono::steady_clock::now();
    // With 2 pre-roll frames, the first two calls only move last forward and the third stores the
    // first time.
    if (preRolled < range.preRollFrames) {
        ++preRolled;
        last = now;
        return !InterruptFlag::raised();
    }
    frameTimes.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    return !InterruptFlag::raised() && frameTimes.size() < range.frames;
}

bool Timedemo::report(std::ostream& out, int width, int height) const {
    // Completeness goes by the number of times alone, so an interrupt during the very last frame
    // still counts as a full run.
    const bool complete = frameTimes.size() == range.frames;
    out << "[Timedemo] " << range.describe() << " at " << width << "x" << height << std::endl;
    if (!complete) out << "Stopped early: " << frameTimes.size() << " of " << range.frames << " frames" << std::endl;
    out << FrameTimeStats::of(frameTimes).report();
    out << "Per section:\n" << SectionReport(range.from, range.fps).report(frameTimes) << std::flush;
    return complete;
}

bool Timedemo::writeChart(const std::string& path, int width, int height, const std::string& renderer) const {
    const FrameTimeChart chart(frameTimes, range.from, range.fps, {width, height, renderer, currentDate()});
    if (!chart.save(path)) {
        Log(Log::Error) << "Cannot write the frame-time chart '" << path << "'";
        return false;
    }
    Log() << "Frame-time chart: " << path;
    return true;
}

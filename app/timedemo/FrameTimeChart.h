// FrameTimeChart: the timedemo's frame times as a picture (SVG) that any
// browser opens: one thin bar per frame over demo time (frames that share a
// pixel column become one bar, as tall as the slowest of them), lines at
// 16.7 ms and 33.3 ms (60 and 30 frames per second), the sections of the
// per-section table shaded alternately with their medians, the five slowest
// whole seconds marked with their times, axes in m:ss and milliseconds, and a
// title naming the resolution, frame rate, renderer and date of the run.
#pragma once

#include "timedemo/SectionReport.h"

#include "core/SvgWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class FrameTimeChart {
public:
    // What the title says about the run.
    struct Run {
        int width = 0;
        int height = 0;
        std::string renderer;
        std::string date;
    };

    static constexpr int pictureWidth = 1600;
    static constexpr int pictureHeight = 540;
    static constexpr double plotLeft = 64.0;
    static constexpr double plotRight = pictureWidth - 24.0;
    static constexpr double plotTop = 96.0;
    static constexpr double plotBottom = pictureHeight - 48.0;
    static constexpr int slowestMarked = 5;

    // Frame n showed demo time from + round(n x 1000 / fps), as in SectionReport.
    FrameTimeChart(const std::vector<double>& frameTimes, uint32_t from, uint32_t fps, const Run& run);

    std::string document() const { return svg.document(); }
    bool save(const std::string& path) const { return svg.save(path); }

    // Where a demo time and a frame time land in the picture.
    double x(double demoMs) const;
    double y(double frameMs) const;
    // The frame time at the top of the plot.
    double getAxisMax() const { return axisMax; }

private:
    uint32_t frameTime(size_t frame) const;
    void drawTitle(const Run& run);
    void drawSections();
    void drawGrid();
    void drawBudgetLines();
    void drawFrames();
    void drawSlowestSeconds();
    void drawTimeAxis();

    std::vector<double> frameTimes;
    uint32_t from;
    uint32_t fps;
    double spanMs;
    double axisMax;
    SectionReport sections;
    SvgWriter svg;
};

// TimelineChart: the show at a glance, as a picture (SVG) that any browser
// opens. Demo time runs left to right over the script's range, in m:ss and
// in bars (four beats at the given tempo), with a tick every eight bars.
// From the top: the song's loudness (when a song is given), the sections the
// timeline's comments name ("bars 9-16", failing that one every eight bars),
// then one lane per effect instance in drawing order (priority, then name):
// a bar for each start/stop span, coloured by its target (the screen or a
// framebuffer object) and named after the instance and its class, and under
// it a thin line per value track, its curve scaled to the track's row (its
// title gives the track's name, range and key count).
#pragma once

#include "ScriptOutline.h"

#include "core/SvgWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TrackContainer;
class TrackInterpolate;
class TrackSet;

class TimelineChart {
public:
    // A stretch of the show, in bars counted from 1 at demo time 0.
    struct Section {
        uint32_t firstBar = 1;
        uint32_t lastBar = 1;
        // The comment that names it, for the hover title.
        std::string note;
    };

    static constexpr int pictureWidth = 1600;
    static constexpr double plotLeft = 250.0;
    static constexpr double plotRight = pictureWidth - 20.0;
    static constexpr double spanHeight = 16.0;
    static constexpr double trackHeight = 10.0;
    static constexpr double loudnessHeight = 48.0;
    static constexpr double sectionRowHeight = 16.0;
    static constexpr int barsPerTick = 8;

    // Every "bars N-M" (also "bars N-M and P-Q") in the timeline's comments,
    // each range once, in order of first appearance.
    static std::vector<Section> sectionsOf(const std::string& timelineText);
    // Sections of eight bars covering [fromMs, toMs).
    static std::vector<Section> everyEightBars(uint32_t fromMs, uint32_t toMs, double bpm);

    // loudness: one value from 0 to 1 per pixel column of the plot
    // (SongLoudness), empty when no song was given.
    TimelineChart(const TrackContainer& tracks, const ScriptOutline& script, const std::vector<Section>& sections,
                  double bpm, const std::vector<float>& loudness);

    std::string document() const;
    bool save(const std::string& path) const;

    // Where a demo time lands.
    double x(double demoMs) const;

private:
    // Rows run to 2^32 - 1: at one row a second that is far beyond any clock.
    double rowMs(uint64_t row) const { return static_cast<double>(row) * 1000.0 / script.getRowRate(); }
    static std::string timeText(double ms);
    double barMs(uint32_t bar) const { return (bar - 1.0) * 4.0 * 60000.0 / bpm; }
    std::string colourOf(const std::string& target) const;
    void collectTargets();
    void layoutSections();

    void drawHeader();
    void drawLoudness(const std::vector<float>& loudness, double top);
    void drawSections(double top);
    void drawTicks(double top, double bottom);
    void drawLane(const TrackSet& set, size_t index, double top);
    void drawSpans(const TrackSet& set, double top);
    void drawTrack(const std::string& instance, const TrackInterpolate& track, double top);
    std::vector<SvgWriter::Point> curve(const TrackInterpolate& track, double low, double high, double top) const;

    const ScriptOutline& script;
    double bpm;
    std::vector<const TrackSet*> lanes;
    std::vector<Section> sections;
    std::vector<int> sectionRows;
    int sectionRowCount = 0;
    std::map<std::string, std::string> targetColours;
    double height = 0.0;
    SvgWriter svg;
};

// TrackContainer: every track set of a run, the drawing order built from the
// start/stop tracks' priorities, and the per-frame scheduling pass that draws
// the active instances.
//
// Each frame, schedule() finds the sets whose start/stop track is active at
// the row, then calls preDraw on all of them, draw on each (inside its start
// keyframe's framebuffer object), and postDraw on all, in drawing order.
#pragma once

#include "time/TrackSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Effect;
class FrameBufferObject;

class TrackContainer {
public:
    // Files the set under its instance name; the set takes the container's
    // row rate. A set already filed under that name stays in place and takes
    // over the new one's keyframes (TrackSet::takeOver), so the effect, the
    // drawing order and every track pointer handed out keep pointing to
    // live tracks.
    void addTrackSet(std::unique_ptr<TrackSet> set);
    TrackSet* getTrackSet(const std::string& instanceName) const;
    const std::map<std::string, std::unique_ptr<TrackSet>>& getSets() const { return sets; }
    // Sets plus value tracks: the number of entries the packed index holds.
    int getSize() const;

    // Builds the drawing order: name order, then a selection sort by
    // ascending priority (ties keep no particular order), then renumbers the
    // priorities 0, 1, 2, ...
    void orderByPriority();
    const std::vector<TrackSet*>& getDrawingOrder() const { return drawingOrder; }

    // Checks every start/stop track in drawing order; false at the first
    // inconsistent one, after printing which instance it belongs to.
    bool validate() const;

    // The per-frame pass; allocates nothing once the active list has grown.
    void schedule(uint32_t timeMs, uint32_t row, int32_t deltaMs);
    const std::vector<TrackSet*>& getActive() const { return active; }

    int getRowRate() const { return rowRate; }
    void setRowRate(int rate);

private:
    static void drawInTarget(Effect& effect, FrameBufferObject* target, int32_t timeMs, int32_t deltaMs);

    std::map<std::string, std::unique_ptr<TrackSet>> sets;
    std::vector<TrackSet*> drawingOrder;
    std::vector<TrackSet*> active;
    int rowRate = 20;
};

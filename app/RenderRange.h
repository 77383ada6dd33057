// RenderRange: the stretch of demo time that a capture or the timedemo
// renders, at a fixed frame rate. Every range sits on one grid of frames:
// frame k shows the script's start + round(k x 1000 / fps) ms, so a range
// starts at the first grid frame at or after --from and takes the frames
// that show a time before to. Unless the pre-roll is skipped, the grid frames
// from the script's start up to the range are drawn first, neither written
// nor timed, so that the effects' accumulated state and the random sequence
// are those of a run from the start.
#pragma once

#include <cstdint>
#include <string>

class CommandLine;

class RenderRange {
public:
    // Takes --from, --to, --fps and --no-preroll; an end not given is the
    // script's. False with a message when the range is empty or reaches
    // outside the script's.
    bool resolve(const CommandLine& options, uint32_t scriptStart, uint32_t scriptStop);

    // "0:00:000 to 0:02:000 (20 frames at 10 fps)"
    std::string describe() const;
    // Lines about what comes before the first frame: a start moved onto the
    // grid and the pre-roll; empty when neither.
    std::string describeStart() const;

    const std::string& getError() const { return error; }

    // The grid's first frame: the script's start.
    uint32_t origin = 0;
    // The grid frame the range starts at, and its time.
    uint32_t firstFrame = 0;
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t fps = 60;
    uint32_t frames = 0;
    // Frames drawn before the first one, from the grid's first frame on.
    uint32_t preRollFrames = 0;
    // The pre-roll's frames that run every effect but rasterise nothing: all
    // but the last one and those shown in the last drawnTailMs before the
    // range. A frame's picture reads pictures of earlier frames only through
    // targets the frame's end does not clear, and in this production none
    // older than that: the crowd's map, redrawn every 50 ms of demo time and
    // shown in between, and the blur a glow leaves in its targets for the
    // zoom blur of the next frame.
    uint32_t undrawnFrames = 0;
    static constexpr uint32_t drawnTailMs = 100;

private:
    static uint32_t undrawnBefore(uint32_t firstFrame, uint32_t preRollFrames, uint32_t fps);

    uint32_t askedFrom = 0;
    std::string error;
};

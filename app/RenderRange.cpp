/*
 * Turns the command line's times into whole frames of the script's grid and words the result for
 * the log. resolve fills the public fields in order, later ones from earlier ones, and they
 * describe a usable range only when it returned true; the describe methods just read them. Times
 * are unsigned milliseconds, so the order of checks and subtractions matters.
 */
#include "RenderRange.h"

#include "CommandLine.h"

#include "time/DemoTime.h"
#include "time/FixedStepTimer.h"

#include <algorithm>

bool RenderRange::resolve(const CommandLine& options, uint32_t scriptStart, uint32_t scriptStop) {
    origin = scriptStart;
    askedFrom = options.hasFrom ? options.from : scriptStart;
    to = options.hasTo ? options.to : scriptStop;
    fps = options.fps;
    const std::string demo = demo_time::clockText(scriptStart) + " to " + demo_time::clockText(scriptStop);
    if (askedFrom < scriptStart || to > scriptStop) {
        error = "The range " + demo_time::clockText(askedFrom) + " to " + demo_time::clockText(to) + " is outside the demo, which runs from " +
                demo;
        return false;
    }
    // The check above keeps this difference from wrapping. At 60 fps, a start 101 ms after the
    // origin gives frame 7, shown at 117 ms.
    firstFrame = FixedStepTimer::firstFrameAt(askedFrom - origin, fps);
    const uint32_t gridFrames = FixedStepTimer::frameCount(to - origin, fps);
    from = origin + FixedStepTimer::frameOffset(firstFrame, fps);
    // A range between two frames is empty too: at 10 fps, 110 to 190 ms gives firstFrame 2 and
    // gridFrames 2. The first test also catches an end before the script's start, for which to -
    // origin wrapped.
    if (askedFrom >= to || firstFrame >= gridFrames) {
        error = "The range " + demo_time::clockText(askedFrom) + " to " + demo_time::clockText(to) + " is empty (the demo runs from " + demo +
                ")";
        return false;
    }
    frames = gridFrames - firstFrame;
    preRollFrames = options.preRoll ? firstFrame : 0;
    undrawnFrames = undrawnBefore(firstFrame, preRollFrames, fps);
    return true;
}

// The pre-roll runs from the grid's first frame: its frames before the
// first one shown within drawnTailMs of the range, never its last one.
uint32_t RenderRange::undrawnBefore(uint32_t firstFrame, uint32_t preRollFrames, uint32_t fps) {
    // Otherwise preRollFrames - 1 below would wrap and frames of the range itself could count as
    // undrawn.
    if (preRollFrames == 0) return 0;
    const uint32_t offset = FixedStepTimer::frameOffset(firstFrame, fps);
    const uint32_t tailFirst = offset > drawnTailMs ? FixedStepTimer::firstFrameAt(offset - drawnTailMs, fps) : 0;
    // At 60 fps and firstFrame 120, tailFirst is 114, so frames 114 to 119 are drawn. At 5 fps and
    // firstFrame 10 it is 10, and the cap of 9 keeps the last frame drawn.
    return std::min(tailFirst, preRollFrames - 1);
}

std::string RenderRange::describe() const {
    return demo_time::clockText(from) + " to " + demo_time::clockText(to) + " (" + std::to_string(frames) + " frames at " +
           std::to_string(fps) + " fps)";
}

std::string RenderRange::describeStart() const {
    std::string text;
    if (from != askedFrom) {
        text += "The range starts at " + demo_time::clockText(from) + ", the first frame at " + std::to_string(fps) +
                " fps not before " + demo_time::clockText(askedFrom) + "\n";
    }
    if (firstFrame > 0 && preRollFrames == 0) {
        text += "No pre-roll: the effects start afresh at " + demo_time::clockText(from) +
                ", so frames may differ from a run from the start\n";
    }
    if (preRollFrames > 0) {
        text += "Pre-roll: " + demo_time::clockText(origin) + " to " + demo_time::clockText(from) + " (" + std::to_string(preRollFrames) +
                " frames) is drawn first, neither written nor timed, so the range shows what a run from the start "
                "shows (--no-preroll skips it)\n";
    }
    return text;
}

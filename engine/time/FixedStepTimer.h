// FixedStepTimer: a demo clock that moves on by a fixed step per frame instead
// of following the wall clock, for rendering a range of the demo frame by
// frame (video export, benchmarks) whatever the machine's speed.
//
// The frames sit on one grid: frame n shows origin + round(n x 1000 / fps)
// milliseconds, whichever frame the clock starts at. Each offset is computed
// from n alone, so rounding never accumulates into drift. The clock
// takes over the clock the sound stage built (with or without music) and asks
// it for spectra at the frame's time, so music-driven effects look as they do
// when the demo plays live.
#pragma once

#include "time/Timer.h"

#include <cstdint>
#include <memory>

class FixedStepTimer : public Timer {
public:
    // replaced: the clock built by the sound stage (its row rate and length
    // carry over). fps must lie in 1..1000. The first update shows frame
    // first of the grid that starts at origin, with the delta a run from
    // frame 0 has there.
    FixedStepTimer(std::unique_ptr<Timer> replaced, uint32_t fps, uint32_t origin, uint32_t first = 0);

    // Milliseconds from the grid's origin to frame n, rounded to the nearest.
    static uint32_t frameOffset(uint64_t frame, uint32_t fps);
    // The first frame whose offset is offsetMs or later.
    static uint32_t firstFrameAt(uint32_t offsetMs, uint32_t fps);
    // Frames whose offset lies in [0, lengthMs): every frame shown before
    // the end. Ranges that meet share no frame and miss none.
    static uint32_t frameCount(uint32_t lengthMs, uint32_t fps) { return firstFrameAt(lengthMs, fps); }

    bool init() override;
    // The frames are fixed when the clock is built: pausing, playing and
    // seeking (setTime, and setRow through it) would break the frame
    // sequence, so they change nothing.
    void pause() override;
    void play() override;
    void setTime(uint32_t ms) override;
    uint32_t getTime() const override;
    // Moves to the next frame; the first call shows frame 0.
    void update() override;
    void getSpectrum(int kind, int count, float* out) override;

    // The grid frame shown now (the first frame also before the first update).
    uint64_t getFrame() const { return frame; }

private:
    std::unique_ptr<Timer> source;
    uint32_t fps;
    uint32_t origin;
    uint64_t frame = 0;
    bool started = false;
};

// FixedStepTimer: a demo clock that moves on by a fixed step per frame instead
// of following the wall clock, for rendering a range of the demo frame by
// frame (video export, benchmarks) whatever the machine's speed.
//
// Frame n shows from + round(n x 1000 / fps) milliseconds. Each offset is
// computed from n alone, so rounding never accumulates into drift. The clock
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
    // carry over). fps must lie in 1..1000.
    FixedStepTimer(std::unique_ptr<Timer> replaced, uint32_t fps, uint32_t from);

    // Milliseconds from the range start to frame n, rounded to the nearest.
    static uint32_t frameOffset(uint64_t frame, uint32_t fps);
    // Frames that start inside [0, lengthMs): every frame shown before the end.
    static uint32_t frameCount(uint32_t lengthMs, uint32_t fps);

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

    // The frame shown now (0 before the first update and on the first frame).
    uint64_t getFrame() const { return frame; }

private:
    std::unique_ptr<Timer> source;
    uint32_t fps;
    uint32_t from;
    uint64_t frame = 0;
    bool started = false;
};

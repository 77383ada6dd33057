#include "time/FixedStepTimer.h"

FixedStepTimer::FixedStepTimer(std::unique_ptr<Timer> replaced, uint32_t fps, uint32_t origin, uint32_t first)
    : Timer(replaced->getRowRate()), source(std::move(replaced)), fps(fps), origin(origin), frame(first) {
    setLength(source->getLength());
    paused = false;
    // As if the frame before had been shown; before frame 0 that is frame -1,
    // so the first frame's delta is one step too.
    lastTime = first > 0 ? origin + frameOffset(first - 1, fps) : origin - frameOffset(1, fps);
    source->setTime(getTime());
}

uint32_t FixedStepTimer::frameOffset(uint64_t frame, uint32_t fps) {
    return static_cast<uint32_t>((frame * 2000u + fps) / (2u * static_cast<uint64_t>(fps)));
}

// round(n x 1000 / fps) >= offset holds from n = ceil(fps x (2 offset - 1) / 2000) on.
uint32_t FixedStepTimer::firstFrameAt(uint32_t offsetMs, uint32_t fps) {
    if (offsetMs == 0) return 0;
    const uint64_t halves = static_cast<uint64_t>(fps) * (2u * static_cast<uint64_t>(offsetMs) - 1u);
    return static_cast<uint32_t>((halves + 1999u) / 2000u);
}

bool FixedStepTimer::init() { return true; }

void FixedStepTimer::pause() {}

void FixedStepTimer::play() {}

void FixedStepTimer::setTime(uint32_t) {}

uint32_t FixedStepTimer::getTime() const { return origin + frameOffset(frame, fps); }

void FixedStepTimer::update() {
    if (started) ++frame;
    started = true;
    source->setTime(getTime());
}

void FixedStepTimer::getSpectrum(int kind, int count, float* out) { source->getSpectrum(kind, count, out); }

#include "time/FixedStepTimer.h"

FixedStepTimer::FixedStepTimer(std::unique_ptr<Timer> replaced, uint32_t fps, uint32_t from)
    : Timer(replaced->getRowRate()), source(std::move(replaced)), fps(fps), from(from) {
    setLength(source->getLength());
    paused = false;
    // As if frame -1 had been shown: the first frame's delta is one step too.
    lastTime = from - frameOffset(1, fps);
    source->setTime(from);
}

uint32_t FixedStepTimer::frameOffset(uint64_t frame, uint32_t fps) {
    return static_cast<uint32_t>((frame * 2000u + fps) / (2u * static_cast<uint64_t>(fps)));
}

uint32_t FixedStepTimer::frameCount(uint32_t lengthMs, uint32_t fps) {
    // Frame n starts at n x 1000 / fps exactly; count those below lengthMs.
    return static_cast<uint32_t>((static_cast<uint64_t>(lengthMs) * fps + 999u) / 1000u);
}

bool FixedStepTimer::init() { return true; }

void FixedStepTimer::pause() {}

void FixedStepTimer::play() {}

void FixedStepTimer::setTime(uint32_t) {}

uint32_t FixedStepTimer::getTime() const { return from + frameOffset(frame, fps); }

void FixedStepTimer::update() {
    if (started) ++frame;
    started = true;
    source->setTime(getTime());
}

void FixedStepTimer::getSpectrum(int kind, int count, float* out) { source->getSpectrum(kind, count, out); }

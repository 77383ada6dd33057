#include "time/Timer.h"

#include "time/DemoTime.h"
#include <SDL.h>

#include <cstdlib>

namespace {

uint32_t sdlTicks() { return SDL_GetTicks(); }

// The silent clock stands still at its start position unless played, so it
// still needs a length: ten minutes.
constexpr uint32_t silentLengthMs = 600000;

}  // namespace

Timer::Timer(int rowRate) : rowRate(rowRate), ticks(sdlTicks) {}

bool Timer::init() {
    setLength(silentLengthMs);
    startTicks = pauseTicks = lastTime = now();
    return true;
}

void Timer::release() {}

void Timer::pause() {
    paused = true;
    pauseTicks = now();
}

void Timer::play() {
    const uint32_t t = getTime();
    paused = false;
    startTicks = now() - t;
    lastTime = t;
}

uint32_t Timer::getTime() const { return (paused ? pauseTicks : now()) - startTicks; }

// Rows and times convert in 64 bits: with at most 1000 rows per second the
// row of any 32-bit time fits 32 bits, and no product wraps on the way.
uint32_t Timer::getRowTime() const { return rowToMs(getRow()); }

uint32_t Timer::getRow() const { return static_cast<uint32_t>(demo_time::rowAt(getTime(), rowRate)); }

void Timer::setRow(uint32_t row) { setTime(rowToMs(row)); }

// A row beyond the clock's last millisecond is clamped to it.
uint32_t Timer::rowToMs(uint32_t row) const {
    const uint64_t ms = demo_time::rowTime(row, rowRate);
    return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

void Timer::setTime(uint32_t ms) {
    const uint32_t ticksNow = now();
    startTicks = ticksNow - ms;
    pauseTicks = ticksNow;
    lastTime = ms;
    ++seeks;
}

bool Timer::isPaused() const { return paused; }

uint32_t Timer::getLength() const { return lengthMs; }

uint32_t Timer::getRowCount() const { return lengthRows; }

int32_t Timer::frameDelta(uint32_t ms) {
    if (paused) return 0;
    const int32_t delta = static_cast<int32_t>(ms - lastTime);
    lastTime = ms;
    return delta;
}

void Timer::update() {}

std::string Timer::getError() const { return error; }

void Timer::getSpectrum(int, int count, float* out) {
    for (int i = 0; i < count; ++i) out[i] = 1.0f / static_cast<float>(std::rand() % 10000);
}

void Timer::setLength(uint32_t ms) {
    lengthMs = ms;
    // The row length is taken in whole milliseconds first: 33 ms at 30 rows
    // per second.
    lengthRows = lengthMs / (1000u / static_cast<uint32_t>(rowRate));
}

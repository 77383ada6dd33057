// DemoTime: the demo's rules of time in one place. Times are whole
// milliseconds of the demo clock; rows are the tracks' steps, rowRate of them
// a second (the "system" block's rowrate). Conversions run in 64 bits: with
// at most 1000 rows a second no product of a 32-bit time or row wraps.
#pragma once

#include <cstdint>
#include <string>

namespace demo_time {

// The "system" block's row rate when it names none, and the rates it may name.
constexpr int defaultRowRate = 20;
constexpr int minRowRate = 1;
constexpr int maxRowRate = 1000;
// Where the show stops when the "system" block names no stop.
constexpr int32_t defaultStopMinutes = 30;

// The row that holds the time: time x rowRate / 1000, rounded down.
constexpr uint64_t rowAt(uint64_t ms, int rowRate) { return ms * static_cast<uint64_t>(rowRate) / 1000u; }
// The first millisecond of the row, rounded up: rowAt(rowStart(row)) is the
// row at every rate.
constexpr uint64_t rowStart(uint64_t row, int rowRate) {
    return (row * 1000u + static_cast<uint64_t>(rowRate) - 1) / static_cast<uint64_t>(rowRate);
}
// row x 1000 / rowRate rounded down, the time the clock's setRow takes: at a
// rate that does not divide 1000 it can lie in the row before.
constexpr uint64_t rowTime(uint64_t row, int rowRate) { return row * 1000u / static_cast<uint64_t>(rowRate); }

// "m:ss:mmm", as the demoscript and the command line write times.
std::string clockText(uint32_t ms);
// "m:ss", for charts.
std::string minutesText(uint32_t ms);
// Reads "m:ss:mmm": three fields of digits, each read whole, so a field too
// large is refused rather than clamped; false when the text is not that or
// the total does not fit the clock's 32 bits.
bool readClockText(const std::string& text, uint32_t& ms);

}  // namespace demo_time

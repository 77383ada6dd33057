// DevKeys: what the keys of the development mode do, as plain arithmetic the
// tests can drive without a window. One table holds the keys: the commands,
// the usage text's key list and the log's come from it; the README's list
// ("The development mode") is checked against it by a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class DevAction {
    None,
    TogglePause,
    Seek,
    Restart,
    ReloadShaders,
    ResetEffects,
    Report,
    WritePackingScript,
    SaveTimeline
};

struct DevCommand {
    DevAction action = DevAction::None;
    // For Seek: rows to move, negative for back.
    int32_t rows = 0;
};

namespace dev_keys {

constexpr int32_t beatsPerBar = 4;

// The command of an SDL key symbol; a beat is beatRows rows.
DevCommand command(int key, int32_t beatRows);

// A text per line of the key list: the names of its keys joined by between
// ("Left / Right").
std::vector<std::string> lineNames(const std::string& between);

// The usage text's key list: a line per key list line, the label in a
// column of 16 after two blanks, then the help.
std::string usageList();

// The first millisecond the clock reads as this row, saturated to the
// clock's range. A row is not a whole number of milliseconds at every rate,
// so the start is rounded up: rounded down it would read as the row before.
uint32_t rowStart(int64_t row, int rowRate);

// The demo time a seek of rows from timeMs lands on: the start of the row
// that many rows away, kept within [0, endMs].
uint32_t seekTarget(uint32_t timeMs, int32_t rows, int rowRate, uint32_t endMs);

}  // namespace dev_keys

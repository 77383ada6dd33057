#include "dev/DevKeys.h"

#include "time/DemoTime.h"

#include <SDL.h>

#include <algorithm>

namespace dev_keys {

namespace {

struct DevKey {
    int symbol;        // SDL key symbol
    const char* name;  // as the log and the README name the key
    DevAction action;
    int32_t beats;     // for Seek: beats one press moves, negative for back
    // The key list's line this key starts: its label and what it does. Null
    // for the forward key of a seek pair, which shares the line above.
    const char* label;
    const char* help;
};

// Every key, in the order the key lists show them.
const DevKey table[] = {
    {SDLK_SPACE, "Space", DevAction::TogglePause, 0, "Space", "pause / resume"},
    {SDLK_LEFT, "Left", DevAction::Seek, -1, "Left / Right", "one beat back / forward"},
    {SDLK_RIGHT, "Right", DevAction::Seek, 1, nullptr, nullptr},
    {SDLK_PAGEUP, "PageUp", DevAction::Seek, -beatsPerBar, "PageUp / Down", "one bar (4 beats) back / forward"},
    {SDLK_PAGEDOWN, "PageDown", DevAction::Seek, beatsPerBar, nullptr, nullptr},
    {SDLK_HOME, "Home", DevAction::Restart, 0, "Home", "back to the script's start"},
    {SDLK_r, "R", DevAction::ReloadShaders, 0, "R", "rebuild every shader program"},
    {SDLK_e, "E", DevAction::ResetEffects, 0, "E", "reset every effect"},
    {SDLK_v, "V", DevAction::Report, 0, "V", "print the resource report"},
    {SDLK_p, "P", DevAction::WritePackingScript, 0, "P", "write pack.sh (packs the script's resources with 7zz)"},
    {SDLK_s, "S", DevAction::SaveTimeline, 0, "S", "save the editor's keys into the timeline text"},
    // The demo system itself quits on Escape.
    {SDLK_ESCAPE, "Escape", DevAction::None, 0, "Escape", "quit"},
};

constexpr size_t labelColumn = 16;

}  // namespace

DevCommand command(int key, int32_t beatRows) {
    for (const DevKey& entry : table)
        if (entry.symbol == key) return {entry.action, entry.beats * beatRows};
    return {};
}

std::vector<std::string> lineNames(const std::string& between) {
    std::vector<std::string> lines;
    for (const DevKey& key : table) {
        if (key.label) {
            lines.push_back(key.name);
        } else {
            lines.back() += between + key.name;
        }
    }
    return lines;
}

std::string usageList() {
    std::string text;
    for (const DevKey& key : table) {
        if (!key.label) continue;
        const std::string label = key.label;
        text +=
            "  " + label + std::string(labelColumn - std::min(label.size(), labelColumn - 1), ' ') + key.help + "\n";
    }
    return text;
}

uint32_t rowStart(int64_t row, int rowRate) {
    const uint64_t ms = demo_time::rowStart(static_cast<uint64_t>(std::max<int64_t>(row, 0)), std::max(rowRate, 1));
    return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

uint32_t seekTarget(uint32_t timeMs, int32_t rows, int rowRate, uint32_t endMs) {
    const int64_t row = static_cast<int64_t>(demo_time::rowAt(timeMs, std::max(rowRate, 1))) + rows;
    return std::min(rowStart(row, rowRate), endMs);
}

}  // namespace dev_keys

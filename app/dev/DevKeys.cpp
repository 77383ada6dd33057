#include "dev/DevKeys.h"

#include "time/DemoTime.h"

#include <SDL.h>

#include <algorithm>

namespace dev_keys {

DevCommand command(int key, int32_t beatRows) {
    switch (key) {
    case SDLK_SPACE: return {DevAction::TogglePause, 0};
    case SDLK_LEFT: return {DevAction::Seek, -beatRows};
    case SDLK_RIGHT: return {DevAction::Seek, beatRows};
    case SDLK_PAGEUP: return {DevAction::Seek, -beatRows * beatsPerBar};
    case SDLK_PAGEDOWN: return {DevAction::Seek, beatRows * beatsPerBar};
    case SDLK_HOME: return {DevAction::Restart, 0};
    case SDLK_r: return {DevAction::ReloadShaders, 0};
    case SDLK_e: return {DevAction::ResetEffects, 0};
    case SDLK_v: return {DevAction::Report, 0};
    case SDLK_p: return {DevAction::WritePackingScript, 0};
    case SDLK_s: return {DevAction::SaveTimeline, 0};
    default: return {};
    }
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

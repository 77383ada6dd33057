#include "RenderRange.h"

#include "CommandLine.h"

#include "time/FixedStepTimer.h"

#include <cstdio>

bool RenderRange::resolve(const CommandLine& options, uint32_t scriptStart, uint32_t scriptStop) {
    from = options.hasFrom ? options.from : scriptStart;
    to = options.hasTo ? options.to : scriptStop;
    fps = options.fps;
    const std::string demo = formatTime(scriptStart) + " to " + formatTime(scriptStop);
    if (from < scriptStart || to > scriptStop) {
        error = "The range " + formatTime(from) + " to " + formatTime(to) + " is outside the demo, which runs from " + demo;
        return false;
    }
    if (from >= to) {
        error = "The range " + formatTime(from) + " to " + formatTime(to) + " is empty (the demo runs from " + demo + ")";
        return false;
    }
    frames = FixedStepTimer::frameCount(to - from, fps);
    return true;
}

std::string RenderRange::formatTime(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof(text), "%u:%02u:%03u", ms / 60000u, ms / 1000u % 60u, ms % 1000u);
    return text;
}

std::string RenderRange::describe() const {
    return formatTime(from) + " to " + formatTime(to) + " (" + std::to_string(frames) + " frames at " +
           std::to_string(fps) + " fps)";
}

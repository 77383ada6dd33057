/*
 * Builds lists of screen modes and one menu text per mode. A list passes through distinct when the
 * display reported sizes, or comes from desktopModes when only the desktop size is known.
 * itemLabels keeps the order and length of its input, so a menu index is also an index into the
 * modes.
 */
#include "launcher/DisplayModes.h"

#include <algorithm>

namespace {

// Common 16:9 sizes, largest first like the display's own list.
const DisplayMode wideModes[] = {{3840, 2160}, {2560, 1440}, {1920, 1080}, {1600, 900}, {1366, 768},
                                 {1280, 720},  {1024, 576},  {960, 540},   {854, 480},  {640, 360}};

}  // namespace

namespace DisplayModes {

std::string aspectLabel(float ratio, const std::string& previous) {
    // Thresholds fall from wide to narrow and the first one reached wins: 1366 x 768 is about
    // 1.779 and counts as 16:9, while 1360 x 768 at 1.771 gets (16:10).
    if (ratio >= 16.0f / 9.0f) return "(16:9)";
    if (ratio >= 1.6f) return "(16:10)";
    if (ratio >= 4.0f / 3.0f) return "(4:3)";
    if (ratio >= 1.25f) return "(5:4)";
    return previous;
}

std::string itemLabel(const DisplayMode& mode, const std::string& aspect) {
    return std::to_string(mode.width) + " X " + std::to_string(mode.height) + " " + aspect;
}

std::vector<std::string> itemLabels(const std::vector<DisplayMode>& modes) {
    std::vector<std::string> labels;
    std::string aspect;
    for (const DisplayMode& mode : modes) {
        // A zero height gives ratio 0, which repeats the label of the mode before, or an empty one
        // at the start of the list.
        const float ratio = mode.height != 0 ? static_cast<float>(mode.width) / static_cast<float>(mode.height) : 0.0f;
        aspect = aspectLabel(ratio, aspect);
        labels.push_back(itemLabel(mode, aspect));
    }
    return labels;
}

std::vector<DisplayMode> distinct(const std::vector<DisplayMode>& modes) {
    std::vector<DisplayMode> kept;
    for (const DisplayMode& mode : modes) {
        const auto same = [&](const DisplayMode& k) { return k.width == mode.width && k.height == mode.height; };
        if (std::find_if(kept.begin(), kept.end(), same) == kept.end()) kept.push_back(mode);
    }
    return kept;
}

std::vector<DisplayMode> desktopModes(int desktopWidth, int desktopHeight) {
    std::vector<DisplayMode> modes;
    if (desktopWidth <= 0 || desktopHeight <= 0) return modes;
    modes.push_back({desktopWidth, desktopHeight});
    for (const DisplayMode& mode : wideModes) {
        const bool fits = mode.width <= desktopWidth && mode.height <= desktopHeight;
        // The desktop size already stands first, so a 1366 x 768 desktop is followed directly by
        // 1280 x 720.
        const bool isDesktop = mode.width == desktopWidth && mode.height == desktopHeight;
        if (fits && !isDesktop) modes.push_back(mode);
    }
    return modes;
}

}  // namespace DisplayModes

// DisplayModes: the launcher's list of screen modes and their menu texts.
// Pure functions, so the labels can be checked without a display.
#pragma once

#include <string>
#include <vector>

struct DisplayMode {
    int width = 0;
    int height = 0;
};

namespace DisplayModes {

// The aspect text for a mode of the given width / height ratio. A mode
// narrower than 5:4 has no text of its own and repeats the previous one.
std::string aspectLabel(float ratio, const std::string& previous);

// The menu text of a mode, for example "1920 X 1080 (16:9)".
std::string itemLabel(const DisplayMode& mode, const std::string& aspect);

// The menu texts of a whole list, each with the aspect label its position gives it.
std::vector<std::string> itemLabels(const std::vector<DisplayMode>& modes);

// The list without repeated sizes, first occurrences in order. The menu
// merges items of equal text, so a size listed twice would shift every later
// item against the list.
std::vector<DisplayMode> distinct(const std::vector<DisplayMode>& modes);

// What to offer when the display lists no fixed modes: the desktop size first,
// then the common 16:9 sizes that fit on it. Empty when the desktop size is unknown.
std::vector<DisplayMode> desktopModes(int desktopWidth, int desktopHeight);

}  // namespace DisplayModes

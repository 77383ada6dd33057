// LauncherLogo: the launcher's 240 x 240 grey logo as an XPM picture with
// 119 grey levels and two characters per pixel, drawn procedurally so that
// no picture file has to ship with the program.
#pragma once

#include <string>
#include <vector>

class LauncherLogo {
public:
    static constexpr int size = 240;
    static constexpr int levels = 119;

    // The XPM lines: header, colour lines, then one line per pixel row.
    static std::vector<std::string> lines();
    // The same lines as the string array FLTK's pixmaps take; built once and
    // kept for the life of the program.
    static const char* const* data();
};

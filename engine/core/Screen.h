// Screen: opens the window or the fullscreen mode with an OpenGL context.
// Failures leave their text in VKNDemosys::systemMessage.
#pragma once

#include <string>

struct ScreenSettings;

bool openWindowed(ScreenSettings& settings, const std::string& title);
bool openFullscreen(ScreenSettings& settings);

// OpenGL error reporting: drains the driver's error queue and prints each
// pending error with a location text, so a log shows where an error surfaced.
#pragma once

#include <string>

// Prints every pending OpenGL error; true when none was pending.
bool checkGLError(const std::string& location);

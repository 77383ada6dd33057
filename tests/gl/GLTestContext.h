// GL test harness: an SDL 1.2 OpenGL window of 256 x 256 double-buffered
// pixels with GLEW initialised, for tests that draw and read pixels back.
// Tests normally use it through the fixture GLTest (GLTest.h).
//
// The X server that xvfb-run starts resets when its last client disconnects
// and refuses connections while it does, so closing a window and opening the
// next one would fail now and then. open() therefore keeps one extra display
// connection for the rest of the process; tests that open windows of their
// own (SDL_SetVideoMode, SDL_Quit) may do so between GLTest suites.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>

using RGBA = std::array<uint8_t, 4>;

class GLTestContext {
public:
    static constexpr int width = 256;
    static constexpr int height = 256;

    // True when the window and GLEW are ready; otherwise error() says why.
    static bool open();
    static void close();
    static bool isOpen();
    static const std::string& error();

    // The back buffer's pixel at (x, y), origin bottom-left.
    static RGBA pixel(int x, int y);
    // Puts the state every test starts from and drops pending GL errors.
    static void reset();
};

// GL test harness: an SDL 1.2 OpenGL window of 256 x 256 double-buffered
// pixels with GLEW initialised, for tests that draw and read pixels back.
//
// Use the fixture GLTest: the window opens once per test suite and closes
// after it; before every test the state is reset to a known start (viewport
// over the whole window, identity projection and model-view, black clear
// colour, cleared buffers, no program; depth test, culling, blending, alpha
// test, colour material and 2D texturing off). Draw, then read the
// back buffer with pixel(x, y), whose origin is the bottom-left corner as in
// glReadPixels. Run the binary under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./gl_tests
//
//   class MyDraw : public GLTest {};
//   TEST_F(MyDraw, FillsTheWindow) {
//       ...draw...
//       EXPECT_EQ(pixel(128, 128), (RGBA{255, 0, 0, 255}));
//   }
//
// The X server that xvfb-run starts resets when its last client disconnects
// and refuses connections while it does, so closing a window and opening the
// next one would fail now and then. open() therefore keeps one extra display
// connection for the rest of the process; tests that open windows of their
// own (SDL_SetVideoMode, SDL_Quit) may do so between GLTest suites.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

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

// The fixture of every GL test (see the top of this file).
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GLTestContext::open(); }
    static void TearDownTestSuite() { GLTestContext::close(); }

    void SetUp() override {
        ASSERT_TRUE(GLTestContext::isOpen()) << GLTestContext::error();
        GLTestContext::reset();
    }

    static RGBA pixel(int x, int y) { return GLTestContext::pixel(x, y); }
};

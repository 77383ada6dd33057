// GLTest: the fixture of every GL test. The window of GLTestContext opens
// once per test suite and closes after it; before every test the state is
// reset to a known start (viewport over the whole window, identity projection
// and model-view, black clear colour, cleared buffers, depth test off, no
// program). Draw, then read the back buffer with pixel(x, y), whose origin is
// the bottom-left corner as in glReadPixels. Run the binary under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./gl_tests
//
//   class MyDraw : public GLTest {};
//   TEST_F(MyDraw, FillsTheWindow) {
//       ...draw...
//       EXPECT_EQ(pixel(128, 128), (RGBA{255, 0, 0, 255}));
//   }
#pragma once

#include "GLTestContext.h"

#include <gtest/gtest.h>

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

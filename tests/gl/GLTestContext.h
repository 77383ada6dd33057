// GL test harness: an SDL 1.2 OpenGL window of 256 x 256 double-buffered
// pixels with GLEW initialised, for tests that draw and read pixels back.
//
// Use the fixture GLTest: the window opens once per test suite and closes
// after it; before every test the state is reset to a known start (viewport
// over the whole window, identity projection and model-view, black clear
// colour, cleared buffers, depth test off, no program). Draw, then read the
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
#pragma once

#include <GL/glew.h>
#include <SDL/SDL.h>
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
    static bool open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) {
            return fail(std::string("SDL_SetVideoMode: ") + SDL_GetError());
        }
        const GLenum glew = glewInit();
        if (glew != GLEW_OK) return fail(std::string("glewInit: ") + reinterpret_cast<const char*>(glewGetErrorString(glew)));
        if (!GLEW_VERSION_2_0) return fail("OpenGL 2.0 is not available");
        state().ready = true;
        return true;
    }

    static void close() {
        SDL_Quit();
        state().ready = false;
    }

    static bool isOpen() { return state().ready; }
    static const std::string& error() { return state().message; }

    // The back buffer's pixel at (x, y), origin bottom-left.
    static RGBA pixel(int x, int y) {
        RGBA rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Puts the state every test starts from.
    static void reset() {
        glUseProgram(0);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

private:
    struct State {
        bool ready = false;
        std::string message;
    };
    static State& state() {
        static State s;
        return s;
    }
    static bool fail(const std::string& message) {
        state().message = message;
        return false;
    }
};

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

/*
 * Opens and closes one SDL window with an OpenGL context and gives tests a known state and pixel
 * reads in it. open() takes its steps in a fixed order, since GLEW needs the context that the
 * video mode creates; a failing step stores its text for error() and returns before ready is set.
 * reset() and pixel() call GL directly and so need a successful open() first.
 */
#include "GLTestContext.h"

#include <SDL/SDL.h>
#include <X11/Xlib.h>

namespace {

bool ready = false;
std::string message;
Display* keepServer = nullptr;  // never closed: see the header comment

// Returns false so that open() can return it directly. A later success does not erase the text, so
// read it only while isOpen() is false.
bool fail(const std::string& text) {
    message = text;
    return false;
}

}  // namespace

bool GLTestContext::open() {
    if (!keepServer) keepServer = XOpenDisplay(nullptr);
    // As the program does: sdl12-compat's own window framebuffer object would
    // otherwise be rebound at every swap, under any offscreen target.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) {
        return fail(std::string("SDL_SetVideoMode: ") + SDL_GetError());
    }
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        return fail(std::string("glewInit: ") + reinterpret_cast<const char*>(glewGetErrorString(glew)));
    }
    if (!GLEW_VERSION_2_0) return fail("OpenGL 2.0 is not available");
    ready = true;
    return true;
}

void GLTestContext::close() {
    SDL_Quit();
    ready = false;
}

bool GLTestContext::isOpen() { return ready; }

const std::string& GLTestContext::error() { return message; }

RGBA GLTestContext::pixel(int x, int y) {
    RGBA rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void GLTestContext::reset() {
    glUseProgram(0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (GLenum capability :
         {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_TEXTURE_2D}) {
        glDisable(capability);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // glGetError hands out one recorded error per call, hence the loop.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// halvane-viewer: looks at a 3D object file of the production, turning or
// through one of its cameras, and can save a picture (see the README).
#include "ObjectViewer.h"
#include "ViewerOptions.h"

#include "core/Screen.h"
#include "core/ScreenSettings.h"

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>

namespace {

bool quitRequested() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return true;
    }
    return false;
}

// Draws frames without pause and prints the mean time of one, by the clock
// and in processor time of all the process's threads (the software
// renderer's included), which a busy machine changes less.
void timeFrames(ObjectViewer& viewer, int frames) {
    // The first frame compiles the renderer's programs: leave it out.
    viewer.draw(0);
    glFinish();
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        viewer.draw(static_cast<float>(i) / 30.0f);
        glFinish();
        SDL_GL_SwapBuffers();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::cout << frames << " frames, " << viewer.triangleCount() << " triangles: " << ms / frames << " ms per frame ("
              << 1000.0 * frames / ms << " fps), processor time " << cpuMs / frames << " ms per frame" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    std::string problem;
    if (!ViewerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, problem)) {
        std::cerr << "halvane-viewer: " << problem << "\n" << ViewerOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << ViewerOptions::usage();
        return 0;
    }
    ScreenSettings screen;
    screen.width = options.width;
    screen.height = options.height;
    screen.fullscreen = false;
    screen.vsync = false;
    if (!openWindowed(screen, "halvane-viewer " + options.objectPath) || glewInit() != GLEW_OK) {
        std::cerr << "halvane-viewer: cannot open an OpenGL window\n";
        return 1;
    }
    ObjectViewer viewer(options);
    const auto loadStart = std::chrono::steady_clock::now();
    if (!viewer.load()) {
        std::cerr << "halvane-viewer: " << viewer.getMessage() << "\n";
        SDL_Quit();
        return 1;
    }
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    std::cout << "loaded " << options.objectPath << " in " << viewer.objectLoadMs() << " ms (with pictures and program "
              << loadMs << " ms)" << std::endl;
    int status = 0;
    if (!options.shotPath.empty()) {
        viewer.draw(0);
        glFinish();
        if (!viewer.saveShot(options.shotPath)) {
            std::cerr << "halvane-viewer: cannot write " << options.shotPath << "\n";
            status = 1;
        }
    } else if (options.frames > 0) {
        timeFrames(viewer, options.frames);
    } else {
        const Uint32 start = SDL_GetTicks();
        while (!quitRequested()) {
            viewer.draw(static_cast<float>(SDL_GetTicks() - start) / 1000.0f);
            SDL_GL_SwapBuffers();
        }
    }
    SDL_Quit();
    return status;
}

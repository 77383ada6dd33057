#include "core/Screen.h"

#include "core/Log.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "script/ParameterGroup.h"

#include <SDL.h>

namespace {

bool initVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    VKNDemosys::systemMessage = std::string("Failed to initialize SDL!\n") + SDL_GetError();
    return false;
}

void requestAttributes(int samples, bool vsync) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (samples != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    }
    // Off asks for no sync rather than leaving it to the driver's default, so
    // a run without vertical sync (the timedemo) is not paced by the display.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, vsync ? 1 : 0);
}

// The surface's size is the one drawn on: a requested 0 x 0 (no size from
// the launcher, the command line or the script) opens at the desktop's size,
// and the settings take that size over.
bool setMode(ScreenSettings& settings, Uint32 flags) {
    SDL_Surface* surface = SDL_SetVideoMode(settings.width, settings.height, 32, flags);
    if (surface) {
        if (surface->w != settings.width || surface->h != settings.height) {
            Log() << "Screen size taken from the opened surface : " << surface->w << "x" << surface->h;
            settings.width = surface->w;
            settings.height = surface->h;
        }
        return true;
    }
    VKNDemosys::systemMessage = std::string("Failed to set screenmode!\n") + SDL_GetError();
    Log() << VKNDemosys::systemMessage;
    return false;
}

}  // namespace

bool openWindowed(ScreenSettings& settings, const std::string& title) {
    VKNDemosys::screen = &settings;
    if (!initVideo()) return false;
    // A window always asks for 4 samples when antialiasing was chosen at all.
    requestAttributes(settings.samples != 0 ? 4 : 0, settings.vsync);
    const bool opened = setMode(settings, SDL_OPENGL | SDL_RESIZABLE);
    SDL_WM_SetCaption(title.c_str(), nullptr);
    SDL_ShowCursor(SDL_DISABLE);
    return opened;
}

bool openFullscreen(ScreenSettings& settings) {
    VKNDemosys::screen = &settings;
    if (!initVideo()) return false;
    const ParameterGroup& screenBlock = VKNDemosys::systemBlock("screen");
    if (!settings.vsyncFixed && screenBlock.has("vsync")) {
        const std::string value = screenBlock.get("vsync");
        settings.vsync = value == "true" || value == "1";
    }
    requestAttributes(settings.samples, settings.vsync);
    const bool opened = setMode(settings, SDL_OPENGL | SDL_FULLSCREEN);
    SDL_ShowCursor(SDL_DISABLE);
    return opened;
}

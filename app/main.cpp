// The program entry of Halvane: asks for a screen mode, builds the demo
// system with the production's loading screen, shader cache and effect
// templates, then initialises, prepares, runs and shuts it down.
#include "CommandLine.h"
#include "DisplayTexture.h"
#include "HalvaneProgressBar.h"
#include "LauncherChoice.h"
#include "VKNGui.h"

#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/ResourceAccess.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// In the fixed registration order of the production's effect classes.
void registerEffects(VKNDemosys& demosys) {
    demosys.addEffectTemplate("DisplayTexture", new DisplayTexture());
}

// Runs the launcher until it hides itself (either button, or its window closed).
std::unique_ptr<VKNGui> runLauncher() {
    auto launcher = std::make_unique<VKNGui>(300, 450, "Varkona Demosys v.1.0");
    Fl::scheme("gtk+");
    Fl::run();
    return launcher;
}

// Vertical sync is not taken over: a fullscreen run reads it from the script.
void applyLauncherChoice(ScreenSettings& settings) {
    settings.width = LauncherChoice::getWidth();
    settings.height = LauncherChoice::getHeight();
    settings.fullscreen = LauncherChoice::getFullscreen();
    settings.fromLauncher = true;
    settings.samples = LauncherChoice::getSamples();
}

void applyCommandLine(const CommandLine& options, ScreenSettings& settings) {
    settings.width = options.width;
    settings.height = options.height;
    if (options.windowed) {
        settings.fullscreen = false;
        settings.fromLauncher = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // sdl12-compat would otherwise draw the window through a framebuffer object
    // of its own and rebind it at every swap, while offscreen targets return to
    // the screen by binding framebuffer 0. It reads this when SDL starts, so it
    // is set before the launcher lists the modes.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);

    CommandLine options;
    if (!options.parse(argc, argv)) {
        std::cerr << options.getError() << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }

    ScreenSettings settings;
    std::unique_ptr<VKNGui> launcher;
    if (options.noLauncher) {
        applyCommandLine(options, settings);
    } else {
        launcher = runLauncher();
        applyLauncherChoice(settings);
        if (LauncherChoice::getQuit()) {
            std::cout << "Quit demo" << std::endl;
            return 0;
        }
    }

    std::cout << "Run demo" << std::endl;
    VKNDemosys demosys(options.remainingCount(), options.remainingArguments());
    VKNDemosys::setProgressBar(std::make_unique<HalvaneProgressBar>());
    registerEffects(demosys);
    demosys.setTitle("Halvane");
    demosys.init(settings, options.files ? Files : Archive);
    demosys.prepare();
    demosys.run();
    demosys.shutdown();
    return 0;
}

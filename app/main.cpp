// The program entry of Halvane: asks for a screen mode, builds the demo
// system with the production's loading screen, shader cache and effect
// templates, then initialises, prepares, runs and shuts it down.
#include "CommandLine.h"
#include "LauncherChoice.h"

#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/ResourceAccess.h"

#include <iostream>

namespace {

void registerEffects(VKNDemosys& demosys) {
    (void)demosys;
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
    applyCommandLine(options, settings);

    std::cout << "Run demo" << std::endl;
    VKNDemosys demosys(options.remainingCount(), options.remainingArguments());
    registerEffects(demosys);
    demosys.setTitle("Halvane");
    demosys.init(settings, options.files ? Files : Archive);
    demosys.prepare();
    demosys.run();
    demosys.shutdown();
    return 0;
}

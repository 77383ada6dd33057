// The program entry of Halvane: asks for a screen mode, builds the demo
// system with the production's loading screen, shader cache and effect
// templates, then initialises, prepares, runs and shuts it down. A capture or
// the timedemo renders a range of the demo instead, frame by frame.
//
// The exit status is the same in every mode: 0 for a run that reached its
// stop, Escape or the launcher's "Halt!"; 1 for a failed start-up or a capture
// that could not be written; 2 for a bad command line; 128 + N for a run
// ended by signal N (SIGINT or SIGTERM, which quit as Escape does; a second
// one also stops the capture's ffmpeg).
#include "CommandLine.h"
#include "dev/DevMode.h"
#include "EffectCatalogue.h"
#include "EffectListing.h"
#include "HalvaneProgressBar.h"
#include "HalvaneShaderCache.h"
#include "HugePageRestart.h"
#include "InterruptFlag.h"
#include "launcher/LauncherChoice.h"
#include "RangeRun.h"
#include "launcher/VKNGui.h"

#include "core/Log.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/ResourceAccess.h"
#include "resources/ResourceArchive.h"

#include <FL/Fl.H>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

namespace {

constexpr int failedExit = 1;
constexpr int commandLineExit = 2;

// A signal closes the launcher as its window button does: the run quits.
void watchInterrupt(void*) {
    if (!InterruptFlag::raised()) {
        Fl::repeat_timeout(0.1, watchInterrupt);
        return;
    }
    while (Fl::first_window()) Fl::first_window()->hide();
}

// Runs the launcher until it hides itself (either button, or its window closed).
std::unique_ptr<VKNGui> runLauncher() {
    auto launcher = std::make_unique<VKNGui>(300, 450, "Varkona Demosys v.1.0");
    Fl::scheme("gtk+");
    Fl::add_timeout(0.1, watchInterrupt);
    Fl::run();
    Fl::remove_timeout(watchInterrupt);
    return launcher;
}

// The archive layer stays silent when resources.7z does not open; every load
// then fails, which on its own only says the demoscript was not found.
void reportMissingArchive() {
    if (resourceArchiveOpened()) return;
    std::error_code ignored;
    if (!archiveRefusal().empty()) {
        Log(Log::Error) << "Refused the resource archive resources.7z in "
                        << std::filesystem::current_path(ignored).string() << ": " << archiveRefusal()
                        << " (a FIFO, device or folder is never opened)";
        return;
    }
    Log(Log::Error) << "Cannot open the resource archive resources.7z in "
                    << std::filesystem::current_path(ignored).string()
                    << " (missing or damaged): run halvane from build/, where the build writes it, or lay the "
                       "resources out with 'tools/dev.sh --layout' and run 'cd build/dev && ../halvane --files'";
}

// A signal decides the status whatever the run reached.
int exitStatus(int status) { return InterruptFlag::raised() ? 128 + InterruptFlag::signalNumber() : status; }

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
    // A rendered range runs as fast as it can.
    if (options.rendersRange()) {
        settings.vsync = false;
        settings.vsyncFixed = true;
    }
}

// The exit status of a rendered range.
int rangeStatus(RangeRun::Outcome outcome) {
    if (outcome == RangeRun::Outcome::RangeRefused) return commandLineExit;
    return outcome == RangeRun::Outcome::Complete ? 0 : failedExit;
}

// The development mode: the demo with keys, live caption and reloading. Its
// window's close button quits.
int runDevelopment(const CommandLine& options, VKNDemosys& demosys) {
    if (demosys.hasError()) {
        demosys.shutdown();
        return failedExit;
    }
    DevMode dev(demosys, options);
    dev.attach();
    demosys.setCloseQuits(true);
    demosys.prepare();
    demosys.run();
    dev.detach();
    demosys.shutdown();
    return 0;
}

// The listing is written whole or not at all: a definition file that does
// not read leaves no half document behind.
int listEffects(const CommandLine& options) {
    setResourceMode(options.files ? Files : Archive);
    if (!options.files) reportMissingArchive();
    std::ostringstream text;
    EffectListing listing;
    const bool written = listing.write(text, options.listedClass);
    closeResourceArchive();
    if (!written) {
        Log(Log::Error) << listing.getError();
        return failedExit;
    }
    std::cout << text.str();  // the output --list-effects asks for, not a log line
    return 0;
}

int play(VKNDemosys& demosys) {
    const bool failed = demosys.hasError();
    demosys.prepare();
    demosys.run();
    demosys.shutdown();
    return failed ? failedExit : 0;
}

}  // namespace

int main(int argc, char** argv) {
    HugePageRestart::restart(argv);
    // sdl12-compat would otherwise draw the window through a framebuffer object
    // of its own and rebind it at every swap, while offscreen targets return to
    // the screen by binding framebuffer 0. It reads this when SDL starts, so it
    // is set before the launcher lists the modes.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);
    // A write past the file-size limit then fails like a full disk (the save
    // and the capture report it) instead of killing the demo with the keys
    // the editor sent.
    signal(SIGXFSZ, SIG_IGN);

    CommandLine options;
    if (!options.parse(argc, argv)) {
        Log(Log::Error) << options.getError();
        return commandLineExit;
    }
    if (options.help) {
        std::cout << CommandLine::usage();  // the output --help asks for, not a log line
        return 0;
    }
    if (options.listEffects) return listEffects(options);

    RangeRun range(options);
    if (!range.prepare()) {
        Log(Log::Error) << range.getError();
        return commandLineExit;
    }

    InterruptFlag interrupt;
    ScreenSettings settings;
    std::unique_ptr<VKNGui> launcher;
    if (options.noLauncher) {
        applyCommandLine(options, settings);
    } else {
        launcher = runLauncher();
        applyLauncherChoice(settings);
        if (LauncherChoice::getQuit()) {
            Log() << "Quit demo";
            return exitStatus(0);
        }
    }

    Log() << "Run demo";
    VKNDemosys demosys(options.remainingCount(), options.remainingArguments());
    VKNDemosys::setProgressBar(std::make_unique<HalvaneProgressBar>());
    VKNDemosys::setShaderCache(std::make_unique<HalvaneShaderCache>());
    EffectCatalogue::registerAll(demosys);
    demosys.setTitle("Halvane");
    if (options.verbose) {
        demosys.setVerbose(true);
        demosys.getResourceLoader().setVerbose(true);
        demosys.getResourceLoader().setParserVerbose(true);
    }
    demosys.setInterruptCheck(InterruptFlag::raised);
    demosys.init(settings, options.files ? Files : Archive);
    if (!options.files) reportMissingArchive();
    if (options.rendersRange()) return exitStatus(rangeStatus(range.run(demosys, settings)));
    if (options.dev) return exitStatus(runDevelopment(options, demosys));
    return exitStatus(play(demosys));
}

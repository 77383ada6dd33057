/*
 * Ties a fixed-rate render to the demo system through two shared things: the static timer, which
 * run replaces, and a frame hook, which sets the static quit flag once the timedemo or the capture
 * wants no more frames. A capture renders through the object prepare made, so prepare must have
 * succeeded before run. Each way out of run has shut the demo system down.
 */
#include "RangeRun.h"

#include "CommandLine.h"
#include "RenderRange.h"
#include "capture/FrameCapture.h"
#include "timedemo/Timedemo.h"

#include "core/Log.h"
#include "core/RasterDiscard.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "time/FMODTimer.h"
#include "time/FixedStepTimer.h"

#include <GL/glew.h>

#include <iostream>

namespace {

// The song the sound stage's clock plays, when it plays one.
const SoundData* songOf(const Timer& clock) {
    // Null when the clock is of another kind or holds no music; the capture is then opened without
    // a song.
    const auto* music = dynamic_cast<const FMODTimer*>(&clock);
    return music && music->getMusic() ? music->getMusic()->getSound() : nullptr;
}

// The driver's name for the chart's title, read while the window is open.
std::string rendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString returns null when it fails, and a std::string must not be built from null.
    return name ? reinterpret_cast<const char*>(name) : "unknown renderer";
}

}  // namespace

// Keeps a reference, so the options must outlive this object.
RangeRun::RangeRun(const CommandLine& options) : options(options) {}

// Defined here, where FrameCapture is a complete type, because the unique_ptr has to delete it.
RangeRun::~RangeRun() = default;

bool RangeRun::prepare() {
    if (options.captureTarget.empty()) return true;
    capture = std::make_unique<FrameCapture>(options.captureTarget, options.overwrite);
    if (capture->prepare(options.width, options.height)) return true;
    error = capture->getError();
    return false;
}

RangeRun::Outcome RangeRun::run(VKNDemosys& demosys, const ScreenSettings& screen) {
    if (demosys.hasError()) {
        demosys.shutdown();
        return Outcome::Failed;
    }
    RenderRange range;
    if (!range.resolve(options, VKNDemosys::scriptStart().getTotal(), VKNDemosys::scriptStop().getTotal())) {
        Log(Log::Error) << range.getError();
        demosys.shutdown();
        return Outcome::RangeRefused;
    }
    // Read before the clock is replaced: songOf's cast would not find the FMODTimer behind a
    // FixedStepTimer.
    const SoundData* song = songOf(*VKNDemosys::timer);
    Log::text(range.describeStart());
    takeFixedStepClock(range);
    const bool complete =
        options.timedemo ? runTimedemo(range, demosys, screen) : runCapture(range, song, demosys, screen);
    capture.reset();  // its temporary files go before the shutdown
    demosys.shutdown();
    return complete ? Outcome::Complete : Outcome::Failed;
}

void RangeRun::takeFixedStepClock(const RenderRange& range) {
    // The last argument is the grid frame to start at: with firstFrame 120 it is 120 - 120 = 0
    // with a pre-roll and 120 - 0 = 120 without.
    VKNDemosys::timer = std::make_unique<FixedStepTimer>(std::move(VKNDemosys::timer), range.fps, range.origin,
                                                         range.firstFrame - range.preRollFrames);
    RasterDiscard::setUndrawnFrames(range.undrawnFrames);
    if (range.undrawnFrames > 0 && !RasterDiscard::available())
        Log() << "This OpenGL has no rasterizer discard: the pre-roll draws its frames";
}

bool RangeRun::runTimedemo(const RenderRange& range, VKNDemosys& demosys, const ScreenSettings& screen) {
    Timedemo timedemo(range);
    // The hook refers to the local timedemo, so it is taken off again before this method returns.
    demosys.setFrameHook([&timedemo] {
        if (!timedemo.onFrame()) VKNDemosys::quit = true;
    });
    demosys.prepare();
    timedemo.start();
    demosys.run();
    demosys.setFrameHook(nullptr);
    // The report is what --timedemo produces, not a log line: it goes to standard output as it stands.
    const bool complete = timedemo.report(std::cout, screen.width, screen.height);
    if (options.chartPath.empty()) return complete;
    // writeChart stands before complete so that the chart is written even after an incomplete
    // report; either failure gives false.
    return timedemo.writeChart(options.chartPath, screen.width, screen.height, rendererName()) && complete;
}

bool RangeRun::runCapture(const RenderRange& range, const SoundData* song, VKNDemosys& demosys,
                          const ScreenSettings& screen) {
    if (!capture->open(range, screen.width, screen.height, song)) {
        Log(Log::Error) << capture->getError();
        return false;
    }
    demosys.setFrameHook([this] {
        if (!capture->onFrame()) VKNDemosys::quit = true;
    });
    demosys.prepare();
    demosys.run();
    demosys.setFrameHook(nullptr);
    return capture->finish();
}

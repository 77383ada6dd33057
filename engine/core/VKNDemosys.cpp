/*
 * Runs the demo from script to shutdown over static state that the rest of the program shares. The
 * constructor makes the loader and the pools, init takes the start-up stages in order, prepare and
 * run set the GL state and loop over frames, and shutdown reports and releases. A failure sets
 * error, which turns the later init, prepare and run into no-ops, while message keeps the text for
 * shutdown to log. Within a frame, time is settled first, then events are handled, the tracks are
 * scheduled and the picture is swapped in.
 */
#include "core/VKNDemosys.h"

#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "core/OpenGLExtensions.h"
#include "core/ProgressBar.h"
#include "core/RasterDiscard.h"
#include "core/ScreenSettings.h"
#include "render/ShaderCache.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataBinaryPool.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataPoolRegistry.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "resources/ResourceAccess.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "time/DemoTime.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <GL/glew.h>
#include <SDL.h>

std::unique_ptr<ParameterCollection> VKNDemosys::parameters;
std::unique_ptr<ParameterCollection> VKNDemosys::effects;
std::unique_ptr<DataPoolRegistry> VKNDemosys::data;
std::unique_ptr<OpenGLExtensions> VKNDemosys::glExtensions;
std::unique_ptr<TrackContainer> VKNDemosys::tracks;
std::unique_ptr<Timer> VKNDemosys::timer;
std::unique_ptr<ProgressBar> VKNDemosys::progressBar;
std::unique_ptr<ShaderCache> VKNDemosys::shaderCache;
// Points at the caller's settings once a window is being opened, not at a copy, so that object
// must outlive the frame loop.
ScreenSettings* VKNDemosys::screen = nullptr;
std::string VKNDemosys::systemMessage;
bool VKNDemosys::quit = false;
uint32_t VKNDemosys::frameCount = 0;
uint32_t VKNDemosys::startTicks = 0;
TimePosition VKNDemosys::stopTime;

DataObjectPool* VKNDemosys::objectPool = nullptr;
DataTexturePool* VKNDemosys::texturePool = nullptr;
DataAnimationPool* VKNDemosys::animationPool = nullptr;
DataEffectPool* VKNDemosys::effectTemplatePool = nullptr;
DataEffectPool* VKNDemosys::effectPool = nullptr;
DataBinaryPool* VKNDemosys::binaryPool = nullptr;
DataShaderPool* VKNDemosys::shaderPool = nullptr;
DataFBOPool* VKNDemosys::fboPool = nullptr;

// Clears the shortcuts without deleting what they point to, so that none is left dangling once the
// pools are gone.
void VKNDemosys::forgetPools() {
    objectPool = nullptr;
    texturePool = nullptr;
    animationPool = nullptr;
    effectTemplatePool = nullptr;
    effectPool = nullptr;
    binaryPool = nullptr;
    shaderPool = nullptr;
    fboPool = nullptr;
}

VKNDemosys::VKNDemosys(int argc, char** argv) {
    // A missing or empty first argument leaves the preset script name in place.
    if (argc > 1 && argv[1] && argv[1][0] != '\0') scriptFile = argv[1];
    resourceLoader = std::make_unique<ResourceLoader>(scriptDirectory + scriptFile);
    // A constructor has no result to return, so a failure here waits in error until init reports
    // it.
    if (!error && !createDataPools()) error = true;
}

VKNDemosys::~VKNDemosys() = default;

const ParameterGroup& VKNDemosys::systemBlock(const std::string& name) {
    // The shared empty block is static so the returned reference stays valid. Callers can
    // therefore ask for a block before the script is parsed, or one it lacks, without a null
    // check.
    static const ParameterGroup empty;
    const ParameterGroup* group = parameters ? parameters->get(name) : nullptr;
    return group ? *group : empty;
}

void VKNDemosys::setProgressBar(std::unique_ptr<ProgressBar> bar) { progressBar = std::move(bar); }

void VKNDemosys::setShaderCache(std::unique_ptr<ShaderCache> cache) {
    shaderCache = std::move(cache);
    // Taken from the member, because the parameter is empty after the move. Passing a null cache
    // makes the current one null as well.
    ShaderCache::setCurrent(shaderCache.get());
}

void VKNDemosys::advanceProgress() {
    if (progressBar) progressBar->advance();
}

void VKNDemosys::addEffectTemplate(const std::string& className, Effect* effect) {
    effectTemplatePool->add(className, effect);
}

void VKNDemosys::takeOverMessage() { message = resourceLoader->getMessage(); }

// The result is the error flag: true means that start-up failed. The archive is closed whether the
// stages succeed or not, but not when an earlier error returns first.
bool VKNDemosys::init(ScreenSettings& settings, int resourceMode) {
    setResourceMode(resourceMode);
    if (error) return error;
    if (!runStages(settings)) error = true;
    closeResourceArchive();
    return error;
}

bool VKNDemosys::interruptedStartup() {
    // With no check installed, start-up is not interruptible.
    if (!interruptCheck || !interruptCheck()) return false;
    message = "Start-up interrupted: the run was asked to quit";
    return true;
}

// The order matters: the script comes before the screen it configures, and the screen before
// everything that needs GL. After each stage the loader's message is copied first, so an
// interruption can replace it; a failed stage skips the interrupt check and keeps its own text.
bool VKNDemosys::runStages(ScreenSettings& settings) {
    const bool parsed = resourceLoader->parseScripts();
    takeOverMessage();
    if (!parsed || interruptedStartup()) return false;

    const bool opened = resourceLoader->openScreen(settings, title);
    takeOverMessage();
    if (!opened || interruptedStartup()) return false;

    // GLEW needs the current context that openScreen created, and it fills in the version flag
    // tested below.
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        message = std::string("Error initializing glew\n") + reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        return false;
    }
    if (!GLEW_VERSION_2_0) {
        message = "No OpenGL 2.0 support found!";
        return false;
    }

    const bool loaded = resourceLoader->loadResources();
    takeOverMessage();
    if (!loaded || interruptedStartup()) return false;

    const bool created = resourceLoader->createEffectObjects();
    takeOverMessage();
    if (!created || interruptedStartup()) return false;

    // Only a failure copies the loader's message here; on success the text from the previous stage
    // stays.
    if (!resourceLoader->createTrackData()) {
        takeOverMessage();
        return false;
    }
    if (interruptedStartup()) return false;

    const bool sound = resourceLoader->setupSound();
    takeOverMessage();
    return sound && !interruptedStartup();
}

void VKNDemosys::prepare() {
    if (error) return;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}

TimePosition VKNDemosys::scriptStart() {
    TimePosition start;
    start.parse(systemBlock("system").get("start"));
    return start;
}

TimePosition VKNDemosys::scriptStop() {
    const ParameterGroup& system = systemBlock("system");
    TimePosition stop;
    // A script without a stop entry runs to the default length.
    if (system.has("stop")) {
        stop.parse(system.get("stop"));
    } else {
        stop.setMinutes(demo_time::defaultStopMinutes);
    }
    return stop;
}

void VKNDemosys::run() {
    if (error) return;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    stopTime = scriptStop();
    resourceLoader->demoInit();
    // Taken after demoInit, so its set-up time does not lower the reported frame rate.
    startTicks = SDL_GetTicks();

    while (!quit) drawFrame();

    TimePosition duration;
    duration.fromMilliseconds(timer->getTime());
    Log() << "Duration : " << duration.format();
    // The frame rate is measured on SDL's clock, not the demo timer, so holding or moving demo
    // time does not alter its base.
    const uint32_t seconds = (SDL_GetTicks() - startTicks) / 1000;
    Log() << "FPS = " << static_cast<float>(frameCount) / static_cast<float>(seconds);
}

// An undrawn frame (RasterDiscard) runs under the switch from its clear to
// the targets' end-of-frame clears, and its picture is not swapped in.
void VKNDemosys::drawFrame() {
    // Asked once per frame, so begin, end and the swap below all act on the same answer.
    const bool undrawn = RasterDiscard::takeUndrawnFrame();
    if (frameStartHook) frameStartHook();
    timer->update();
    uint32_t time = timer->getTime();
    // With a hold at 5000, a frame at 5016 pauses the timer and is put back to 5000. The time is
    // read again so that the row, the delta and the tracks below see the held position. A frame
    // exactly at 5000 passes untouched.
    if (holdAt && time > *holdAt) {
        timer->pause();
        timer->setTime(*holdAt);
        time = timer->getTime();
    }
    const uint32_t row = timer->getRow();
    const int32_t delta = timer->frameDelta(time);
    // The current frame is still drawn to its end; the loop in run stops afterwards.
    if (stopTime.getTotal() < time) quit = true;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    screen->applyProjection();
    // applyProjection leaves the model-view matrix selected, so this resets that one and not the
    // projection just loaded.
    glLoadIdentity();
    if (undrawn) RasterDiscard::begin();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The viewport is already set at this point, so a resize handled here shows from the next
    // frame on.
    handleEvents();
    tracks->schedule(time, row, delta);
    glFlush();
    fboPool->clearUsed();
    if (undrawn) RasterDiscard::end();
    // Comes before the swap because the back buffer's contents are undefined after it.
    if (frameHook) frameHook();
    if (!undrawn) SDL_GL_SwapBuffers();
    ++frameCount;
}

void VKNDemosys::handleEvents() {
    if (interruptCheck && interruptCheck()) quit = true;
    SDL_Event event;
    // Drains the whole queue each frame, so input does not pile up behind slow frames.
    while (SDL_PollEvent(&event)) {
        // Tested ahead of keyHook, so the hook never receives Escape. A close request with
        // closeQuits off matches no branch and is dropped.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
            quit = true;
        } else if (event.type == SDL_QUIT && closeQuits) {
            quit = true;
        } else if (event.type == SDL_KEYDOWN && keyHook) {
            keyHook(event.key.keysym.sym);
        } else if (event.type == SDL_VIDEORESIZE) {
            Log() << "Screen resize (" << event.resize.w << "," << event.resize.h << ")";
            if (screen) screen->resize(event.resize.w, event.resize.h);
        }
    }
}

bool VKNDemosys::shutdown() {
    Log() << "[Shutting Down]";
    if (!resourceLoader->isOk() || error) {
        Log() << "Message from demosys :";
        Log() << systemMessage;
        Log() << "Message from resourceloader";
        Log() << message;
    }
    // The report lists the pools, so it has to come before they are deleted.
    if (verbose) resourceLoader->printResourceReport();
    // SDL_Quit takes the GL context down with the window, so whatever the pools release in GL must
    // go before it.
    resourceLoader->deletePools();
    Log() << "VKNDemosys::shutdown()";
    SDL_Quit();
    Log() << "[Application End]";
    return true;
}

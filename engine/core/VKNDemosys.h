// VKNDemosys: the engine's facade. The program entry constructs it, registers
// the effect templates, then calls init, prepare, run and shutdown.
//
// Everything the start-up stages build is process-wide (static members), so
// effects and pools can reach it from anywhere; shutdown deletes it in a fixed
// order and prints a line for each.
#pragma once

#include "core/ResourceLoader.h"
#include "script/TimePosition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DataAnimationPool;
class DataBinaryPool;
class DataEffectPool;
class DataFBOPool;
class DataObjectPool;
class DataPoolRegistry;
class DataShaderPool;
class DataTexturePool;
class Effect;
class OpenGLExtensions;
class ParameterCollection;
class ParameterGroup;
class ProgressBar;
class ShaderCache;
class Timer;
class TrackContainer;
struct ScreenSettings;

class VKNDemosys {
public:
    VKNDemosys(int argc, char** argv);
    ~VKNDemosys();

    void setTitle(const std::string& text) { title = text; }
    void addEffectTemplate(const std::string& className, Effect* effect);
    bool init(ScreenSettings& settings, int resourceMode);
    void prepare();
    void run();
    void handleEvents();
    bool shutdown();
    // The global progress bar and shader cache; the demo system owns them.
    static void setProgressBar(std::unique_ptr<ProgressBar> bar);
    static void setShaderCache(std::unique_ptr<ShaderCache> cache);
    // Advances the global progress bar, when there is one.
    static void advanceProgress();

    bool hasError() const { return error; }
    const std::string& getMessage() const { return message; }

    // A block of the script's system parameters; an absent block reads as an
    // empty group, so every key of it reads "NULL".
    static const ParameterGroup& systemBlock(const std::string& name);
    // The script's start and stop positions: a missing or malformed start is
    // 0:0:0, a missing stop 30 minutes, a malformed stop 0:0:0.
    static TimePosition scriptStart();
    static TimePosition scriptStop();

    // Runs once per frame after the frame is drawn and before the buffers are
    // swapped, so the finished picture is still in the back buffer.
    void setFrameHook(std::function<void()> hook) { frameHook = std::move(hook); }
    // Development hooks: one runs at the start of every frame, before the
    // clock is read, so what it changes shows in that frame; the other gets
    // every key press but Escape.
    void setFrameStartHook(std::function<void()> hook) { frameStartHook = std::move(hook); }
    void setKeyHook(std::function<void(int key)> hook) { keyHook = std::move(hook); }
    // A quit request from outside the window (a signal, say): asked after
    // every start-up stage, which then ends the start-up with a message, and
    // at every frame, where it quits as Escape does.
    void setInterruptCheck(std::function<bool()> check) { interruptCheck = std::move(check); }
    // The window's close button quits too (a development window); the
    // production's own window ignores it.
    void setCloseQuits(bool flag) { closeQuits = flag; }
    // A development run holds at its end rather than quitting there: a frame
    // whose time is past holdMs pauses the clock at holdMs (no later than the
    // stop), so the last row stays on screen for as long as one works on it.
    void setHoldAt(uint32_t holdMs) { holdAt = holdMs; }

    // Shutdown prints the resource report when set.
    void setVerbose(bool flag) { verbose = flag; }
    // For the development aids that run after start-up.
    ResourceLoader& getResourceLoader() { return *resourceLoader; }

    static std::unique_ptr<ParameterCollection> parameters;
    static std::unique_ptr<ParameterCollection> effects;
    static std::unique_ptr<DataPoolRegistry> data;
    static std::unique_ptr<OpenGLExtensions> glExtensions;
    static std::unique_ptr<TrackContainer> tracks;
    static std::unique_ptr<Timer> timer;
    static std::unique_ptr<ProgressBar> progressBar;
    static std::unique_ptr<ShaderCache> shaderCache;
    static ScreenSettings* screen;
    static std::string systemMessage;
    static bool quit;
    static uint32_t frameCount;
    static uint32_t startTicks;
    static TimePosition stopTime;

    static DataObjectPool* objectPool;
    static DataTexturePool* texturePool;
    static DataAnimationPool* animationPool;
    static DataEffectPool* effectTemplatePool;
    static DataEffectPool* effectPool;
    static DataBinaryPool* binaryPool;
    static DataShaderPool* shaderPool;
    static DataFBOPool* fboPool;
    // Sets every pool pointer above back to null (the pools themselves are
    // owned elsewhere).
    static void forgetPools();

private:
    void takeOverMessage();
    bool runStages(ScreenSettings& settings);
    bool interruptedStartup();
    void drawFrame();

    std::unique_ptr<ResourceLoader> resourceLoader;
    std::string scriptFile = "demoscript.txt";
    std::string scriptDirectory = "resources/scripts/";
    std::string message;
    std::string title = "Varkona Demosystem";
    bool error = false;
    bool verbose = false;
    bool closeQuits = false;
    std::optional<uint32_t> holdAt;
    std::function<bool()> interruptCheck;
    std::function<void()> frameHook;
    std::function<void()> frameStartHook;
    std::function<void(int key)> keyHook;
};

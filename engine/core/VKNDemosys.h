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
#include <memory>
#include <string>

class DataAnimationPool;
class DataBinaryPool;
class DataEffectPool;
class DataObjectPool;
class DataPoolRegistry;
class Effect;
class ParameterCollection;
class ParameterGroup;
class ProgressBar;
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

    bool hasError() const { return error; }
    const std::string& getMessage() const { return message; }

    // A block of the script's system parameters; an absent block reads as an
    // empty group, so every key of it reads "NULL".
    static const ParameterGroup& systemBlock(const std::string& name);

    static std::unique_ptr<ParameterCollection> parameters;
    static std::unique_ptr<ParameterCollection> effects;
    static std::unique_ptr<DataPoolRegistry> data;
    static std::unique_ptr<ProgressBar> progressBar;
    static ScreenSettings* screen;
    static std::string systemMessage;
    static bool quit;
    static uint32_t frameCount;
    static uint32_t startTicks;
    static TimePosition stopTime;

    static DataObjectPool* objectPool;
    static DataAnimationPool* animationPool;
    static DataEffectPool* effectTemplatePool;
    static DataEffectPool* effectPool;
    static DataBinaryPool* binaryPool;

private:
    void takeOverMessage();

    std::unique_ptr<ResourceLoader> resourceLoader;
    std::string scriptFile = "demoscript.txt";
    std::string scriptDirectory = "resources/scripts/";
    std::string message;
    std::string title = "Varkona Demosystem";
    bool error = false;
    bool verbose = false;
};

// ResourceLoader: the start-up stages of the demo system. Each stage logs a
// bracketed headline, returns true to go on, and on failure leaves its one
// message behind and clears ok.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DemoScriptParser;
struct ScreenSettings;

class PicturePrefetch;

class ResourceLoader {
public:
    explicit ResourceLoader(const std::string& scriptPath);
    ~ResourceLoader();

    bool parseScripts();
    bool openScreen(ScreenSettings& settings, const std::string& title);
    bool loadResources();
    bool createEffectObjects();
    bool createTrackData();
    bool setupSound();
    void demoInit();
    void deletePools();

    bool isOk() const { return ok; }
    std::string getMessage() const { return message; }
    void setVerbose(bool flag) { verbose = flag; }

private:
    bool fail(const std::string& text);
    int32_t countLoadingSteps() const;
    bool loadShaders();
    bool createFramebuffers();
    bool loadObjects();
    bool loadGraphics();
    bool loadGraphicsEntry(const std::string& directory, const std::string& alias, const std::string& value,
                           PicturePrefetch& pictures);
    bool loadBinaryData();
    bool loadAnimations();
    void bindTexturesAndCache();

    std::unique_ptr<DemoScriptParser> parser;
    std::string scriptPath;
    std::string message = "ResourceLoader : unknown";
    bool ok = true;
    bool verbose = false;
};

// The pool stage: creates the registry and the eight pools.
bool createDataPools();

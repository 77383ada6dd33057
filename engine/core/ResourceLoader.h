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

    // Development aids; the production calls none of them.
    // The system parameters and every pool, framed; called by shutdown when
    // the demo system is verbose.
    void printResourceReport() const;
    // Builds every program of the "shaders" block again and puts it in place
    // of the one in the pool; stops at the first failure, which keeps that
    // program's previous build.
    bool reloadShaders();
    // Calls reset on every effect instance, in instance name order.
    void resetEffects();
    // A POSIX shell script that deletes "resources.7z" and its log and adds
    // every resource the script uses to it with archiver (7-Zip's command
    // line). Every path is quoted as one shell word. False when the script
    // file cannot be written.
    bool writePackingScript(const std::string& archiver, const std::string& scriptFile) const;

    bool isOk() const { return ok; }
    std::string getMessage() const { return message; }
    void setVerbose(bool flag) { verbose = flag; }
    // The demoscript parser's own verbose switch, applied when it is created.
    void setParserVerbose(bool flag) { parserVerbose = flag; }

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
    bool parserVerbose = false;
};

// The pool stage: creates the registry and the eight pools.
bool createDataPools();

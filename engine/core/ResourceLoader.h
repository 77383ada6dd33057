// ResourceLoader: the start-up stages of the demo system. Each stage logs a
// bracketed headline, returns true to go on, and on failure leaves its one
// message behind and clears ok.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DemoScriptParser;
class ParameterGroup;
class PicturePrefetch;
class Shader;
struct ScreenSettings;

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
    // Loads one entry of a resource block: its alias and its value.
    using EntryLoader = std::function<bool(const std::string& alias, const std::string& value)>;
    // Runs once a block is found, before its first entry.
    using BlockStart = std::function<void(const ParameterGroup& block)>;

    bool fail(const std::string& text);
    int32_t countLoadingSteps() const;
    // The skeleton of every loading step: prints the headline, then, when the
    // script has the block, runs start and loads each entry in alias order,
    // stopping at the first that fails; without the block it prints noneLine
    // and the step goes on.
    bool loadBlock(const char* headline, const char* blockName, const char* noneLine, const EntryLoader& loadEntry,
                   const BlockStart& start = nullptr);
    // The "paths" block's shader directory, printed as the load and the reload
    // both show it.
    static std::string shaderDirectory();
    // Puts a built program in the pool under alias (owned by the pool; a
    // rebuilt one is the same program again), reports it when asked and binds
    // it once.
    static void poolShader(const std::string& alias, Shader* program, bool report);
    bool loadShaders();
    bool createFramebuffers();
    bool createFramebuffer(const std::string& alias, const std::string& value);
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

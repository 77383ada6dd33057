// The development aids of the resource loader that need no display: the
// resource report, the effect reset and the packing script with its quoting.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "../support/PoolGuard.h"
#include "core/DataEffectPool.h"
#include "core/ProgressBar.h"
#include "core/ResourceLoader.h"
#include "core/ShellQuote.h"
#include "core/VKNDemosys.h"
#include "resources/DataPoolRegistry.h"
#include "resources/DataTexturePool.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "time/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A plain pointer, so each expected report has to begin with std::string(rule): two C strings
// cannot be joined with +.
const char* rule = "################################################################\n";

// The text is wrapped in single quotes, and each quote inside it becomes '\'' : close, an escaped
// quote, open again. So it's turns into 'it'\''s', and an empty text still gives '' and counts as
// an argument.
TEST(ShellQuote, EveryTextStaysOneWord) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"", "''"},
        {"plain.png", "'plain.png'"},
        {"two words.png", "'two words.png'"},
        {"it's.png", "'it'\\''s.png'"},
        {"''", "''\\'''\\'''"},
        {"a;rm -rf x", "'a;rm -rf x'"},
        {"$(id)`id`\"*?", "'$(id)`id`\"*?'"},
        {"line\nbreak", "'line\nbreak'"},
    };
    for (const auto& c : cases) EXPECT_EQ(shellQuote(c.text), c.quoted) << c.text;
}

// The shell itself reads each quoted text back as exactly one argument.
TEST(ShellQuote, TheShellReadsItBackUnchanged) {
    ScratchDirectory scratch;
    for (const std::string text : {"two words", "it's", "a;b", "$(echo x)", "*", "back\\slash", "tab\there"}) {
        const std::string out = (scratch / "out").string();
        // printf repeats its format for each further argument, so a text that fell apart would
        // show: "two words" unquoted prints "two|words|" instead of "two words|".
        const std::string command = "printf '%s|' " + shellQuote(text) + " > " + shellQuote(out);
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ScratchDirectory::read(out), text + "|");
    }
}

// Sets up the static members of VKNDemosys that the loader reads. Each test fills in just the
// parts it needs, and the report, reset or packing script is then compared as a whole.
class Diagnostics : public testing::Test {
protected:
    // These statics outlive the test, so whatever stayed in them would show up in the next test's
    // report or script. The timer is not among them; the test that creates one drops it itself.
    void TearDown() override {
        VKNDemosys::parameters.reset();
        VKNDemosys::effects.reset();
        VKNDemosys::data.reset();
        VKNDemosys::progressBar.reset();
    }

    // Creates the collection and the block on first use, so that values can be set in any order
    // and further keys join the same block.
    void setValue(const std::string& block, const std::string& key, const std::string& value) {
        if (!VKNDemosys::parameters) VKNDemosys::parameters = std::make_unique<ParameterCollection>();
        if (!VKNDemosys::parameters->has(block))
            VKNDemosys::parameters->add(block, std::make_unique<ParameterGroup>(block));
        VKNDemosys::parameters->get(block)->set(key, value);
    }

    // A texture wrapping name 0 needs no OpenGL context.
    void addTexture(const std::string& alias, const std::string& file) {
        auto texture = std::make_unique<Texture>(file, 0);
        texture->setFileName(file);
        textures.add(alias, std::move(texture));
    }

    // The paths are prefixes put straight before a file name, hence the closing slash. The pool is
    // handed over by pointer, so textures added afterwards are seen too. A test may set one of the
    // paths again; the later value counts.
    void minimalPaths() {
        setValue("paths", "definition", "resources/definitions/");
        setValue("paths", "gfx", "resources/graphics/");
        setValue("paths", "shaders", "resources/shaders/");
        VKNDemosys::texturePool = &textures;
    }

    std::string packingScript(const std::string& archiver = "7zz") { return packingScript(loader, archiver); }

    std::string packingScript(const ResourceLoader& running, const std::string& archiver = "7zz") {
        const std::string file = (scratch / "pack.sh").string();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(running.writePackingScript(archiver, file));
        return ScratchDirectory::read(file);
    }

    // Puts the quotes on by hand instead of calling shellQuote, so the expected text does not
    // depend on it. This holds for paths without a single quote.
    static std::string archiveLine(const std::string& path) {
        return "'7zz' a -ms=off -mx=9 'resources.7z' '" + path + "' >> 'resources.7z.log'\n";
    }

    ResourceLoader loader{"resources/scripts/demoscript.txt"};
    DataTexturePool textures;
    // Members are destroyed in reverse order, so the guard's destructor runs while textures still
    // exists.
    PoolGuard poolGuard;  // after the pool
    ScratchDirectory scratch;
};

// Neither parameters nor data are set up here: both headings are still printed, each followed by
// "No Data".
TEST_F(Diagnostics, AReportWithoutSystemParametersSaysNoData) {
    CaptureLog out;
    loader.printResourceReport();
    EXPECT_EQ(out.text(), std::string(rule) +
                              "# Resources                                                    #\n" + rule +
                              "--------------------- System parameters ------------------------\n"
                              "No Data\n"
                              "--------------------- DataPools --------------------------------\n"
                              "No Data\n" +
                              rule);
}

TEST_F(Diagnostics, TheReportDumpsTheParametersAndEveryPool) {
    setValue("system", "rowrate", "20");
    VKNDemosys::data = std::make_unique<DataPoolRegistry>();
    // An empty pool counts as data and prints empty braces. The title "EffectPool" is the pool's
    // own, not the registry key "effectPool".
    VKNDemosys::data->add("effectPool", std::make_unique<DataEffectPool>());
    CaptureLog out;
    loader.printResourceReport();
    EXPECT_EQ(out.text(), std::string(rule) +
                              "# Resources                                                    #\n" + rule +
                              "--------------------- System parameters ------------------------\n"
                              "system {\n    rowrate = 20;\n}\n"
                              "--------------------- DataPools --------------------------------\n"
                              "EffectPool {\n}\n" +
                              rule);
}

// The names come out sorted: zeta is added first and listed last.
TEST_F(Diagnostics, TheEffectPoolDumpNamesItsInstances) {
    DataEffectPool pool;
    pool.add("zeta", std::make_unique<Effect>());
    pool.add("alpha", std::make_unique<Effect>());
    EXPECT_EQ(pool.toString(), "EffectPool {\n    alpha = Effect\n    zeta = Effect\n}\n");
}

TEST_F(Diagnostics, VerboseDemoInitNamesTheStartPosition) {
    // Minutes, seconds, milliseconds: 0:1:500 is 1500 ms. The log pads the same time to ten digits
    // and to 00:01:500.
    setValue("system", "start", "0:1:500");
    // The start position is applied to this timer, so it has to exist before demoInit runs.
    VKNDemosys::timer = std::make_unique<Timer>(20);
    VKNDemosys::timer->init();
    loader.setVerbose(true);
    CaptureLog out;
    loader.demoInit();
    EXPECT_EQ(out.text(), "[Getting Startpos]\nstartpos = (0000001500)-[00:01:500]\n[Demo Init]\n[Demo Init END]\n");
    EXPECT_EQ(VKNDemosys::timer->getTime(), 1500u);
    // TearDown leaves the timer alone, so it is released here.
    VKNDemosys::timer.reset();
}

// Notes its name when it is reset, so that the log shows both which instances were reached and in
// what order.
class ResetRecorder : public Effect {
public:
    ResetRecorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void reset() override { log.push_back(name); }

private:
    std::string name;
    // Refers to a vector local to the test, which is gone by the time TearDown destroys the pool.
    // That works as long as only reset() touches it; a destructor must not write here.
    std::vector<std::string>& log;
};

// Instances and blocks are added in two different orders, neither of them alphabetical, so the
// sorted log cannot come from insertion order.
TEST_F(Diagnostics, ResetReachesEveryInstanceInNameOrder) {
    std::vector<std::string> log;
    auto pool = std::make_unique<DataEffectPool>();
    for (const char* name : {"zeta", "alpha", "mid"}) pool->add(name, std::make_unique<ResetRecorder>(name, log));
    VKNDemosys::data = std::make_unique<DataPoolRegistry>();
    VKNDemosys::data->add("effectPool", std::move(pool));
    VKNDemosys::effects = std::make_unique<ParameterCollection>();
    // "ghost" has a block but no instance: nothing to reset there.
    for (const char* name : {"mid", "zeta", "ghost", "alpha"})
        VKNDemosys::effects->add(name, std::make_unique<ParameterGroup>(name));
    loader.resetEffects();
    EXPECT_EQ(log, (std::vector<std::string>{"alpha", "mid", "zeta"}));
}

TEST_F(Diagnostics, APackingScriptWithoutSoundAndObjects) {
    minimalPaths();
    addTexture("sky", "sky.png");
    addTexture("logo", "logo.png");
    // A second alias for the same picture: the script is expected to name logo.png once. The
    // pictures are sorted by file, and blocks without values add no lines.
    addTexture("logo2", "logo.png");
    EXPECT_EQ(packingScript(), "rm -f 'resources.7z'\n"
                               "rm -f 'resources.7z.log'\n" +
                                   archiveLine("resources/scripts/demoscript.txt") +
                                   archiveLine("resources/definitions/*") +
                                   archiveLine("resources/graphics/logo.png") +
                                   archiveLine("resources/graphics/sky.png"));
}

TEST_F(Diagnostics, APackingScriptListsEveryBlockInItsOrder) {
    minimalPaths();
    setValue("paths", "sound", "resources/music/");
    // The objects' path is the scratch directory because the loader looks on disk for a .kf file
    // beside each object. It finds one for the tank and none for the balloon, so just the tank
    // gets a second line.
    setValue("paths", "object", scratch.directory());
    setValue("paths", "misc", "resources/misc/");
    // This path alone is enough for two lines, index.list and track.data.
    setValue("paths", "tracks", "resources/tracks/");
    setValue("sound", "file", "song.ogg");
    setValue("objects", "tank", "tank.obj");
    setValue("objects", "balloon", "balloon.obj");
    scratch.write("tank.obj.kf", "keys");
    setValue("animation", "path", "camera.ani");
    setValue("binary", "table", "table.bin");
    // The text up to the first comma names the program's two source files; the rest adds no file.
    // The block's key plays no part in it: "plain" below packs texture.vert and texture.frag.
    setValue("shaders", "glow", "glow, RADIUS 4.0, FAST");
    setValue("shaders", "plain", "texture");
    VKNDemosys::progressBar = std::make_unique<ProgressBar>();
    // The progress bar lists its own pictures; the base one lists none.
    const std::string objects = scratch.directory();
    EXPECT_EQ(packingScript(), "rm -f 'resources.7z'\n"
                               "rm -f 'resources.7z.log'\n" +
                                   archiveLine("resources/music/song.ogg") +
                                   archiveLine("resources/scripts/demoscript.txt") +
                                   archiveLine("resources/definitions/*") + archiveLine(objects + "balloon.obj") +
                                   archiveLine(objects + "tank.obj") + archiveLine(objects + "tank.obj.kf") +
                                   archiveLine("resources/misc/camera.ani") + archiveLine("resources/misc/table.bin") +
                                   archiveLine("resources/shaders/glow.vert") +
                                   archiveLine("resources/shaders/glow.frag") +
                                   archiveLine("resources/shaders/texture.vert") +
                                   archiveLine("resources/shaders/texture.frag") +
                                   archiveLine("resources/tracks/index.list") +
                                   archiveLine("resources/tracks/track.data"));
}

// Another script follows demoscript.txt; the files a program includes follow
// its own two sources, nested ones too, each once in the whole script.
TEST_F(Diagnostics, APackingScriptAddsTheRunningScriptAndTheShaderIncludes) {
    // Since this is not demoscript.txt, the packing script gets two script lines; the fixture's
    // own loader runs demoscript.txt and gets one.
    const ResourceLoader formations("resources/scripts/formations.txt");
    minimalPaths();
    const std::string shaders = scratch.directory();
    // Replaces the path from minimalPaths, since the sources must be real files for their include
    // lines to be read.
    setValue("paths", "shaders", shaders);
    scratch.write("glow.vert", "#include lit.vert\nvoid main() {}\n");
    // light.glsl is reached from here, through lit.vert and again through plain.vert, yet it has a
    // single line. It follows lit.vert because glow.vert, which is read first, leads to it that
    // way.
    scratch.write("glow.frag", "#include light.glsl\n#include lit.vert\nvoid main() {}\n");
    scratch.write("lit.vert", "#include light.glsl\n");
    scratch.write("light.glsl", "// light\n");
    scratch.write("plain.vert", "#include lit.vert\n#include shared.glsl\nvoid main() {}\n");
    scratch.write("plain.frag", "void main() {}\n");
    scratch.write("shared.glsl", "// shared\n");
    setValue("shaders", "glow", "glow, FAST");
    setValue("shaders", "plain", "plain");
    EXPECT_EQ(packingScript(formations), "rm -f 'resources.7z'\n"
                                         "rm -f 'resources.7z.log'\n" +
                                             archiveLine("resources/scripts/demoscript.txt") +
                                             archiveLine("resources/scripts/formations.txt") +
                                             archiveLine("resources/definitions/*") +
                                             archiveLine(shaders + "glow.vert") + archiveLine(shaders + "glow.frag") +
                                             archiveLine(shaders + "lit.vert") + archiveLine(shaders + "light.glsl") +
                                             archiveLine(shaders + "plain.vert") +
                                             archiveLine(shaders + "plain.frag") +
                                             archiveLine(shaders + "shared.glsl"));
}

// Runs the script with a recording archiver whose own path has a blank and a
// quote: every file name reaches it as one argument, and nothing else runs.
TEST_F(Diagnostics, ResourceNamesWithShellCharactersStayOneArgumentEach) {
    minimalPaths();
    // Unquoted, the names with $( ) and backticks would make the shell run touch and leave a file
    // "hacked" in the current directory, which is looked for below.
    const std::vector<std::string> names = {"two words.png", "it's.png", "a;touch hacked.png", "$(touch hacked).png",
                                            "`touch hacked`.png"};
    for (size_t i = 0; i < names.size(); ++i) addTexture("t" + std::to_string(i), names[i]);
    // Stands in for the archiver: it prints each argument on a line of its own and "--" after each
    // call, so a split name shows up as an extra line in the log.
    const std::string archiver =
        scratch.write("bin dir/it's 7z", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\necho --\n")
            .string();
    ASSERT_EQ(std::system(("chmod +x " + shellQuote(archiver)).c_str()), 0);
    const std::string script = (scratch / "pack.sh").string();
    ASSERT_TRUE(loader.writePackingScript(archiver, script));
    // The recording archiver creates no archive, so if this file is gone afterwards, the script's
    // own rm deleted it.
    scratch.write("resources.7z", "old");
    // The script names the archive and the log by relative paths, so it must run inside the
    // scratch directory; elsewhere its rm would delete a resources.7z that is not the test's. If
    // cd fails, && keeps the script from starting.
    const std::string command = "cd " + shellQuote(scratch.directory()) + " && sh " + shellQuote(script);
    ASSERT_EQ(std::system(command.c_str()), 0);

    EXPECT_FALSE(std::filesystem::exists(scratch / "resources.7z")) << "the old archive is deleted";
    EXPECT_FALSE(std::filesystem::exists(scratch / "hacked"));
    std::string expected;
    const auto call = [&](const std::string& path) { expected += "a\n-ms=off\n-mx=9\nresources.7z\n" + path + "\n--\n"; };
    call("resources/scripts/demoscript.txt");
    // The star arrives as it is: it stands inside quotes, so the archiver gets the pattern and the
    // shell does not expand it.
    call("resources/definitions/*");
    std::vector<std::string> sorted = names;
    // The script lists pictures by path. They share one directory, so sorting the bare names gives
    // the same order.
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) call("resources/graphics/" + name);
    EXPECT_EQ(ScratchDirectory::read(scratch / "resources.7z.log"), expected);
}

TEST_F(Diagnostics, AnUnwritableScriptFileIsReported) {
    minimalPaths();
    // The parent directory does not exist, so the file cannot be opened, and the result has to be
    // false.
    EXPECT_FALSE(loader.writePackingScript("7zz", (scratch / "no such directory" / "pack.sh").string()));
}

}  // namespace

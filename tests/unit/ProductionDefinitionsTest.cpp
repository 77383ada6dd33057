// The production's definition files: every registered class and system block
// has one, and every default it declares passes the same validation the
// demoscript parser applies to a script value.
#include "../support/ScratchDirectory.h"
#include "core/DataEffectPool.h"
#include "resources/ResourceAccess.h"
#include "script/DemoScriptParser.h"
#include "script/EffectDefinitionParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The registered effect classes, then the system blocks.
const std::set<std::string> definitionNames = {
    "BlendEffect",       "GlowEffect",       "ParticleSystemEffect", "ArenaEffect",      "SkyboxEffect",
    "ParticleFormation", "OverlayEffect",    "DistortEffect",        "FlagEffect",       "FadeEffect",
    "TextwriterEffect",  "DisplayTexture",   "LaplacianEffect",      "LensEffect",       "CrowdVUEffect",
    "VolumMetersEffect", "CameraLensEffect", "ParticleBombEffect",   "HUDEffect",        "FormationEffect",
    "MasterDroidEffect", "RadialBlurEffect", "PixelateEffect",       "ZeppelinEffect",   "CrossfadeEffect",
    "ObjectEffect",
    "system",            "screen",           "sound"};

// Normalised with a trailing '/': the script parser would read "//" as a comment.
std::string productionDefinitions() {
    return fs::weakly_canonical(fs::path(FIXTURES_DIR) / ".." / ".." / "resources" / "definitions").string() + "/";
}

std::set<std::string> definitionFiles(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == ".def") names.insert(entry.path().stem().string());
    }
    return names;
}

// One effect block per definition (system blocks too, as instance*system, so
// the parser validates their defaults as well). A block must set something or
// the parser skips it, so each sets its first parameter to its own default;
// the other entries keep their defaults and are validated alike.
std::string checkingScript(const std::string& directory, std::string& failure) {
    std::string script = "{VKNDS1}\npaths {\n    definition = " + directory + ";\n}\n";
    for (const std::string& name : definitionNames) {
        EffectDefinitionParser reader(directory + name + ".def");
        std::unique_ptr<EffectDefinition> definition = reader.parse();
        if (!definition) {
            failure += reader.getMessage() + "\n";
            continue;
        }
        std::unique_ptr<ParameterGroup> defaults = definition->getDefaults();
        if (defaults->count() == 0) continue;
        script += "check_" + name + "*" + name + " {\n    " + defaults->keyAt(0) + " = " + defaults->valueAt(0) +
                  ";\n}\n";
    }
    return script;
}

// Empty when every definition in the directory loads and validates; else why not.
std::string validateDefinitions(const std::string& directory) {
    setResourceMode(Files);
    std::string failure;
    const std::string script = checkingScript(directory, failure);
    if (!failure.empty()) return failure;

    ScratchDirectory scratch;
    DataEffectPool templates;
    for (const std::string& name : definitionNames) templates.add(name, std::make_unique<Effect>());
    DemoScriptParser parser(scratch.write("demoscript.txt", script), &templates);
    parser.setUseDefaults(true);
    parser.parse();
    return parser.isOk() ? "" : parser.getMessage();
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ProductionDefinitions, EveryRegisteredClassAndSystemBlockHasAFile) {
    EXPECT_EQ(definitionFiles(productionDefinitions()), definitionNames);
}

TEST(ProductionDefinitions, EveryDeclaredDefaultPassesValidation) {
    EXPECT_EQ(validateDefinitions(productionDefinitions()), "");
}

// The check above must notice a default the parser would reject in any file.
TEST(ProductionDefinitions, ABrokenDefaultIsCaught) {
    struct Breakage {
        std::string file, good, bad;
    };
    const Breakage breakages[] = {
        {"BlendEffect", "[default=1.0]", "[default=1]"},              // float without a point
        {"DisplayTexture", "[default=false]", "[default=0]"},         // bool that is not true/false
        {"ParticleSystemEffect", "[default=sprite]", "[default=]"},   // empty text
        {"TextwriterEffect", " [default=1.8]", ""},                   // no default: reads "NULL"
        {"screen", "[default=640]", "[default=640.0]"},               // int with a point
    };
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.file);
        ScratchDirectory copy;
        for (const auto& entry : fs::directory_iterator(productionDefinitions())) {
            std::string text = readText(entry.path());
            if (entry.path().stem() == breakage.file) {
                size_t at = text.find(breakage.good);
                ASSERT_NE(at, std::string::npos);
                text.replace(at, breakage.good.size(), breakage.bad);
            }
            copy.write(entry.path().filename().string(), text);
        }
        EXPECT_NE(validateDefinitions(copy.directory()), "");
    }
}

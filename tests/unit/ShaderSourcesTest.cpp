// Every shader source of the production, as the engine assembles it (the
// entry's defines first, includes expanded), goes through the reference
// GLSL compiler at the version it declares (1.10 when it declares none):
// Mesa accepts some sources that other drivers refuse. Each program the
// scripts build is checked with its defines and its two stages linked;
// every source file is also checked alone without defines.
#include "../support/ScratchDirectory.h"
#include "core/DataEffectPool.h"
#include "core/ShellQuote.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "script/DemoScriptParser.h"
#include "script/ParameterCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path repository = fs::weakly_canonical(fs::path(FIXTURES_DIR) / ".." / "..");
const std::string shaderDirectory = (repository / "resources" / "shaders").string() + "/";

// The shader entries ("blur, VERTICAL" as {"blur", "VERTICAL"}) of a script
// in resources/scripts/, read by the demo system's parser. The script names
// its definition directory relative to the repository.
std::set<std::vector<std::string>> scriptEntries(const fs::path& script) {
    const fs::path previous = fs::current_path();
    fs::current_path(repository);
    DataEffectPool templates;
    for (const auto& file : fs::directory_iterator(repository / "resources" / "definitions")) {
        templates.add(file.path().stem().string(), std::make_unique<Effect>());
    }
    DemoScriptParser parser(script.string(), &templates);
    parser.parse();
    fs::current_path(previous);
    EXPECT_TRUE(parser.isOk()) << script << ": " << parser.getMessage();
    std::set<std::vector<std::string>> entries;
    const ParameterCollection* blocks = parser.getCollection("system_parameters");
    const ParameterGroup* shaders = blocks ? blocks->get("shaders") : nullptr;
    for (int i = 0; shaders && i < shaders->count(); ++i) {
        entries.insert(ShaderBuilder::parseDefinitionList(shaders->valueAt(i)));
    }
    return entries;
}

// Every script's entries, and every source file alone.
std::set<std::vector<std::string>> allEntries() {
    std::set<std::vector<std::string>> entries;
    for (const auto& script : fs::directory_iterator(repository / "resources" / "scripts")) {
        entries.merge(scriptEntries(script.path()));
    }
    for (const auto& file : fs::directory_iterator(shaderDirectory)) {
        const std::string extension = file.path().extension().string();
        if (extension == ".vert" || extension == ".frag") entries.insert({file.path().stem().string()});
    }
    return entries;
}

std::string describe(const std::vector<std::string>& entry) {
    std::string text;
    for (const std::string& item : entry) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Runs the reference compiler on the files; empty when it accepts them,
// else what it said.
std::string compile(const std::vector<fs::path>& files, const ScratchDirectory& scratch) {
    const fs::path log = scratch / "glslang.log";
    // -d: a source without a #version line is GLSL 1.10, as the GL 2.0 drivers read it.
    std::string command = "glslangValidator -d" + std::string(files.size() > 1 ? " -l" : "");
    for (const fs::path& file : files) command += " " + shellQuote(file.string());
    command += " > " + shellQuote(log.string()) + " 2>&1";
    if (std::system(command.c_str()) == 0) return "";
    return ScratchDirectory::read(log);
}

// The source of one stage as the engine builds it: the entry's defines, then
// the file with its includes expanded (ShaderBuilder's own steps).
bool assemble(const std::vector<std::string>& entry, const std::string& fileName, std::string& source,
              std::string& failure) {
    ShaderBuilder builder([](const std::string& name) { return loadTextFile(name, Files); });
    const std::unique_ptr<FileBuffer> file = loadTextFile(shaderDirectory + fileName, Files);
    if (!file->isLoaded()) return false;
    source = ShaderBuilder::definitionsBlock(entry);
    if (!builder.preprocess(source, file->getLines(), shaderDirectory, fileName, 0)) failure = builder.getMessage();
    return failure.empty();
}

// Empty when the compiler accepts the entry's stages; else why not.
std::string checkEntry(const std::vector<std::string>& entry, const ScratchDirectory& scratch) {
    std::vector<fs::path> stages;
    for (const char* extension : {".vert", ".frag"}) {
        std::string source, failure;
        if (!assemble(entry, entry[0] + extension, source, failure)) {
            if (!failure.empty()) return failure;
            continue;
        }
        stages.push_back(scratch.write("stage" + std::string(extension), source));
    }
    if (stages.empty()) return "no source file";
    return compile(stages, scratch);
}

}  // namespace

TEST(ShaderSources, TheReferenceCompilerIsThere) {
    ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
        << "glslangValidator is missing (package glslang-tools; tools/setup.sh installs it)";
}

TEST(ShaderSources, EveryProgramPassesTheReferenceCompiler) {
    const std::set<std::vector<std::string>> entries = allEntries();
    EXPECT_GT(entries.size(), 30u);
    EXPECT_EQ(entries.count({"blur", "VERTICAL"}), 1u);
    ScratchDirectory scratch;
    for (const std::vector<std::string>& entry : entries) {
        EXPECT_EQ(checkEntry(entry, scratch), "") << describe(entry);
    }
}

// The check must notice what Mesa lets through and stricter drivers do not.
TEST(ShaderSources, SourcesOtherDriversRefuseAreCaught) {
    const struct {
        const char* name;
        const char* source;
    } cases[] = {
        {"an int where 1.10 wants a float", "void main() { gl_FragColor = vec4(1); float x = 1; }\n"},
        {"a define before the version line", "#define FOG\n#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n"},
        {"a sampler call of a later version",
         "uniform sampler2D t;\nvoid main() { gl_FragColor = texture(t, vec2(0.0)); }\n"},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(compile({scratch.write("broken.frag", c.source)}, scratch), "");
    }
    EXPECT_EQ(compile({scratch.write("fine.frag", "void main() { gl_FragColor = vec4(1.0); }\n")}, scratch), "");
}

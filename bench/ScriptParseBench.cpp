// Parses a generated demoscript of 1,000 effect blocks with 20 settings each,
// validated against a generated definition, as the start-up does.
#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "resources/ResourceAccess.h"
#include "script/DemoScriptParser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const int blockCount = 1000;
const int settingCount = 20;

// Every fourth parameter of each type, so all validation paths are exercised.
const char* const types[] = {"float", "int", "bool", "string"};
// Runs parallel to types: values[k] is what the script assigns to a parameter of types[k], and the
// first three also serve as defaults.
const char* const values[] = {"0.5", "-12", "true", "graphics[logo]"};

std::string definitionText() {
    std::string text = "parameters {\n";
    for (int i = 0; i < settingCount; ++i) {
        const int kind = i % 4;
        // For i = 7 the kind is 3, which writes "p7 [type=string] [default=x] [values=<string>];",
        // while p5 becomes an int with default -12.
        text += "    p" + std::to_string(i) + " [type=" + types[kind] +
                "] [default=" + (kind == 3 ? "x" : values[kind]) + "]" + (kind == 3 ? " [values=<string>]" : "") +
                ";\n";
    }
    return text + "}\nmethods {\n    fade(float, float);\n}\n";
}

std::string scriptText(const std::string& directory) {
    std::string text = "// generated\n{VKNDS1}\npaths {\n    definition = " + directory + ";\n}\n";
    text += "graphics {\n    logo = logo.png;\n}\n";
    for (int block = 0; block < blockCount; ++block) {
        text += "fx" + std::to_string(block) + " * BenchEffect {\n";
        for (int i = 0; i < settingCount; ++i) {
            // Picks by the same i % 4 as definitionText, so each value fits its declared type; p6
            // is a bool and gets true.
            text += "    p" + std::to_string(i) + " = " + values[i % 4] + "; // setting\n";
        }
        text += "}\n";
    }
    return text;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a parser
// opens the file.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void BM_ParseValidatedScript(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvane-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the name of the directory
    // to fill and later remove.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string directory = pattern + "/";
    writeFile(directory + "BenchEffect.def", definitionText());
    for (const char* name : {"system", "screen", "sound"})
        writeFile(directory + name + ".def", "parameters { a [type=int]; }");
    writeFile(directory + "demoscript.txt", scriptText(directory));
    setResourceMode(Files);

    DataEffectPool templates;
    templates.add("BenchEffect", std::make_unique<Effect>());

    // The parser logs its stage headline; keep it out of the figures.
    Log::Sink console = Log::setSink([](Log::Stream, const std::string&) {});
    for (auto _ : state) {
        // A new parser for each iteration keeps earlier results out of the next; only the
        // templates are shared.
        DemoScriptParser parser(directory + "demoscript.txt", &templates);
        parser.setUseDefaults(true);
        parser.parse();
        // Expects one parameter group per block, so a run that parsed less than the whole script
        // is reported as an error instead of a fast time.
        if (!parser.isOk() || parser.getCollection("effect_parameters")->count() != blockCount) {
            state.SkipWithError(parser.getMessage().c_str());
            break;
        }
    }
    // Also reached after the break above, so the previous sink and the disk are restored on
    // failure too.
    Log::setSink(std::move(console));
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(BM_ParseValidatedScript)->Unit(benchmark::kMillisecond);

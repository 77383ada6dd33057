// The demoscript parser with definition validation: the input holds the
// script, then the definitions of one effect class (DisplayTexture) and of
// the "system", "screen" and "sound" blocks, read from
// resources/definitions/ as the production's script names it.
#include "FuzzInput.h"
#include "core/DataEffectPool.h"
#include "script/DemoScriptParser.h"
#include "script/ParameterCollection.h"

namespace {

DataEffectPool* templates = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    templates = fuzz_input::enterScriptScratch("DisplayTexture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_input::split(data, size, 5);
    fuzz_input::writeFile("resources/scripts/demoscript.txt", parts[0]);
    const char* definitions[] = {"DisplayTexture", "system", "screen", "sound"};
    for (int i = 0; i < 4; ++i) fuzz_input::writeFile(std::string("resources/definitions/") + definitions[i] + ".def", parts[i + 1]);
    DemoScriptParser parser("resources/scripts/demoscript.txt", templates);
    parser.setUseDefaults(true);
    parser.parse();
    if (parser.isOk()) {
        parser.takeCollection("system_parameters");
        parser.takeCollection("effect_parameters");
    }
    return 0;
}

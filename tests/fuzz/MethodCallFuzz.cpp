// The effect-method call syntax: the input holds the text of a "call"
// setting, then the definition of the class it calls (BlendEffect). The text
// goes to the call parser alone, then into an effect block of a demoscript
// whose parser checks it against the methods the definition declares.
#include "FuzzInput.h"
#include "core/DataEffectPool.h"
#include "script/DemoScriptParser.h"
#include "script/MethodCall.h"

namespace {

DataEffectPool* templates = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    templates = fuzz_input::enterScriptScratch("BlendEffect");
    // The engine's own blocks, read from the working directory with the class's definition.
    fuzz_input::writeFile("system.def", "parameters { rowrate [type=int] [default=20]; }");
    fuzz_input::writeFile("screen.def", "parameters { width [type=int] [default=640]; }");
    fuzz_input::writeFile("sound.def", "parameters { file [type=string]; }");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_input::split(data, size, 2);
    MethodCall call;
    std::string error;
    if (call.parse(parts[0], error)) call.toParameters();
    fuzz_input::writeFile("BlendEffect.def", parts[1]);
    const std::string block = "b*BlendEffect { " + std::string(MethodCall::settingKey) + " = " + parts[0] + "; }\n";
    fuzz_input::writeFile("demoscript.txt", "{VKNDS1}\npaths { definition = ./; }\n" + block);
    DemoScriptParser parser("demoscript.txt", templates);
    parser.setUseDefaults(true);
    parser.parse();
    if (parser.isOk()) parser.takeCollection("effect_parameters");
    return 0;
}

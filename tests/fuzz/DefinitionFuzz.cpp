// The effect definition parser on one ".def" file.
#include "FuzzInput.h"
#include "script/EffectDefinition.h"
#include "script/EffectDefinitionParser.h"

#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_input::enterScratchDirectory();
    // A stream with failbit set drops its output, so nothing printed through std::cout appears
    // between inputs.
    std::cout.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_input::writeFile("Effect.def", std::string(reinterpret_cast<const char*>(data), size));
    EffectDefinitionParser parser("Effect.def");
    std::unique_ptr<EffectDefinition> definition = parser.parse();
    // The returned text is discarded; the call only runs the printing code on a definition the
    // parser returned.
    if (definition) definition->toString();
    return 0;
}

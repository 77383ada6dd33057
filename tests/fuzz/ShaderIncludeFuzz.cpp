// The shader preprocessor with includes: the input holds a shader source and
// three more files that it (or they) may include as "a.glsl", "b.glsl" and
// "c.glsl" from the shader directory; a fake loader serves them.
#include "FuzzInput.h"
#include "resources/FileBuffer.h"
#include "resources/ShaderBuilder.h"

#include <iostream>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_input::split(data, size, 4);
    const char* names[] = {"shaders/a.glsl", "shaders/b.glsl", "shaders/c.glsl"};
    ShaderBuilder builder([&](const std::string& name) {
        auto buffer = std::make_unique<FileBuffer>(name);
        for (int i = 0; i < 3; ++i) {
            if (name != names[i]) continue;
            buffer->appendString(parts[static_cast<size_t>(i) + 1]);
            buffer->setLoaded(true);
        }
        return buffer;
    });
    std::vector<std::string> lines;
    std::istringstream source(parts[0]);
    for (std::string line; std::getline(source, line);) lines.push_back(line);
    std::string output;
    builder.preprocess(output, lines, "shaders/", "main.vert", 0);
    ShaderBuilder::definitionsBlock(ShaderBuilder::parseDefinitionList(parts[0].substr(0, 200)));
    return 0;
}

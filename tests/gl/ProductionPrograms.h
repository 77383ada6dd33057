// ProductionPrograms: builds the production's own shader programs from
// resources/shaders/ for GL tests, the way the script's "shaders" block
// names them (file base name, then #define items).
#pragma once

#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The program of resources/shaders/<list[0]>.vert and .frag with the further
// items as defines; none when it does not build.
inline std::unique_ptr<Shader> buildProductionProgram(const std::vector<std::string>& list) {
    const std::string directory = std::string(FIXTURES_DIR) + "/../../resources/shaders/";
    ShaderBuilder builder([](const std::string& name) { return loadTextFile(name, Files); });
    auto shader = std::make_unique<Shader>();
    const bool built = builder.buildShader(*shader, directory, list);
    EXPECT_TRUE(built) << (list.empty() ? "" : list.front()) << ": " << builder.getMessage()
                       << shader->getErrorLog();
    return built ? std::move(shader) : nullptr;
}

// The same for an entry as the script writes it: "blur, VERTICAL".
inline std::unique_ptr<Shader> buildProductionProgram(const std::string& entry) {
    return buildProductionProgram(ShaderBuilder::parseDefinitionList(entry));
}

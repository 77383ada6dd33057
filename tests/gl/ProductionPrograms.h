// ProductionPrograms: builds the production's own shader programs from
// resources/shaders/ for GL tests, the way the script's "shaders" block
// names them (file base name, then #define items).
#pragma once

#include "resources/FileBuffer.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::unique_ptr<Shader> buildProductionProgram(const std::string& entry) {
    const std::string directory =
        std::filesystem::weakly_canonical(std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "resources" / "shaders")
            .string() +
        "/";
    ShaderBuilder builder([](const std::string& name) {
        auto buffer = std::make_unique<FileBuffer>(name);
        std::ifstream file(name);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            buffer->appendString(text.str());
            buffer->setLoaded(true);
        }
        return buffer;
    });
    auto shader = std::make_unique<Shader>();
    const bool built = builder.buildShader(*shader, directory, ShaderBuilder::parseDefinitionList(entry));
    EXPECT_TRUE(built) << entry << ": " << builder.getMessage();
    return built ? std::move(shader) : nullptr;
}

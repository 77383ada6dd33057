// Test support: a ShaderBuilder source loader that serves texts from memory
// and records which names were asked for.
#pragma once

#include "resources/FileBuffer.h"
#include "resources/ShaderBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class StubSources {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> requested;

    // Valid while this object lives; names not in files load as absent.
    ShaderBuilder::SourceLoader loader() {
        return [this](const std::string& name) {
            requested.push_back(name);
            auto buffer = std::make_unique<FileBuffer>(name);
            auto found = files.find(name);
            if (found != files.end()) {
                buffer->appendString(found->second);
                buffer->setLoaded(true);
            }
            return buffer;
        };
    }
};

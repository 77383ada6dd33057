// EffectDefinitionParser: reads one .def file into an EffectDefinition.
//
// The file holds "parameters" and "methods" blocks in braces. Parameters are
// "name [key=value] [key=value] [key=value];" with attribute keys and values
// taken verbatim (no blanks around '='); methods are "name(arg, arg);".
// The file has no comments and is read through the resource access, so it
// comes from the archive in archive mode.
#pragma once

#include "script/EffectDefinition.h"

#include <memory>
#include <string>

class EffectDefinitionParser {
public:
    explicit EffectDefinitionParser(const std::string& path) : path(path) {}

    // None on failure; the message says why.
    std::unique_ptr<EffectDefinition> parse();
    bool isOk() const { return ok; }
    std::string getMessage() const { return message; }

private:
    bool readBlocks(const std::string& text, EffectDefinition& definition);
    void fail(const std::string& text);

    std::string path;
    std::string message;
    bool ok = true;
};

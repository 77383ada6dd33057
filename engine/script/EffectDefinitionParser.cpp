/*
 * Splits a definition file into blocks and each block into declarations at ';', then hands the
 * resulting collections to a new EffectDefinition. Parameters become groups of attributes, methods
 * become groups of argument types under numbered keys. The first block with an unknown name ends
 * the reading, and the half-filled definition is discarded.
 */
#include "script/EffectDefinitionParser.h"

#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "script/TextConversion.h"
#include "script/Tokenizer.h"

namespace {

// An attribute slot "key=value": both sides kept as written, a missing slot
// gives an empty key with an empty value.
void addAttribute(ParameterGroup& attributes, const std::string& slot) {
    // Only the outer blanks go: "type=float" gives the key "type", while "type = float" gives
    // "type " with a blank, which a lookup of "type" does not match.
    Tokenizer sides(trim(slot), "=");
    const std::string key = sides.nextToken();
    attributes.set(key, sides.nextToken());
}

std::unique_ptr<ParameterCollection> readParameters(const std::string& body) {
    auto parameters = std::make_unique<ParameterCollection>();
    Tokenizer declarations(body, ";");
    while (declarations.hasMoreTokens()) {
        Tokenizer parts(trim(declarations.nextToken()), "[]");
        const std::string name = trim(parts.nextToken());
        auto attributes = std::make_unique<ParameterGroup>();
        // Three pieces are read after the name, however many were written; anything beyond them is
        // ignored.
        for (int slot = 0; slot < 3; ++slot) addAttribute(*attributes, parts.nextToken());
        parameters->add(name, std::move(attributes));
    }
    return parameters;
}

// "00" to "09", then "10", "11", ...
std::string argumentKey(int index) { return (index < 10 ? "0" : "") + std::to_string(index); }

std::unique_ptr<ParameterCollection> readMethods(const std::string& body) {
    auto methods = std::make_unique<ParameterCollection>();
    Tokenizer declarations(body, ";");
    while (declarations.hasMoreTokens()) {
        Tokenizer parts(declarations.nextToken(), "()");
        const std::string name = trim(parts.nextToken());
        Tokenizer arguments(trim(parts.nextToken()), ",");
        auto descriptions = std::make_unique<ParameterGroup>();
        // For "move(float, int)" this stores "00" = "float" and "01" = "int". The padding keeps
        // text order equal to argument order up to "99"; unpadded, "10" would sort before "2". An
        // empty list leaves an empty group, which matches a call without arguments.
        for (int i = 0; arguments.hasMoreTokens(); ++i) descriptions->set(argumentKey(i), trim(arguments.nextToken()));
        methods->add(name, std::move(descriptions));
    }
    return methods;
}

}  // namespace

std::unique_ptr<EffectDefinition> EffectDefinitionParser::parse() {
    std::unique_ptr<FileBuffer> file = loadTextFile(path);
    if (!file || !file->isLoaded()) {
        fail("EffectDefinitionParser : '" + path + "' not found!");
        return nullptr;
    }
    auto definition = std::make_unique<EffectDefinition>();
    if (!readBlocks(file->getText(), *definition)) return nullptr;
    return definition;
}

// Blocks pair up by position: name, body, name, body, ...
bool EffectDefinitionParser::readBlocks(const std::string& text, EffectDefinition& definition) {
    Tokenizer blocks(text, "{}");
    while (blocks.hasMoreTokens()) {
        const std::string name = trim(blocks.nextToken());
        const std::string body = trim(blocks.nextToken());
        if (name == "parameters") {
            // A second block of the same name replaces the first one's declarations.
            definition.setParameterDefinitions(readParameters(body));
        } else if (name == "methods") {
            definition.setMethodDefinitions(readMethods(body));
        } else {
            fail("EffectDefinitionParser : Invalid block name!\nFile : " + path + "'\nblock name '" + name +
                 "' is not valid\nValid blocks : parameters, methods\n");
            return false;
        }
    }
    return true;
}

void EffectDefinitionParser::fail(const std::string& text) {
    message = text;
    ok = false;
}

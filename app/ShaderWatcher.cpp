/*
 * Finds changed shader sources by comparing the file stamps kept for each program with fresh ones.
 * start must run first: it learns the files by assembling the text of each program, and poll then
 * rebuilds whatever differs. Both use a builder whose loader notes the names it is asked for, so
 * the watched list follows the includes as they are edited.
 */
#include "ShaderWatcher.h"

#include "resources/DataShaderPool.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "script/ParameterGroup.h"

#include <iostream>
#include <set>

namespace {

// A builder that notes every file it reads.
ShaderBuilder recordingBuilder(std::set<std::string>& names) {
    // The loader keeps a reference to names, so the set must outlive the builder. The name goes in
    // before the load, so an include that cannot be read is watched as well.
    return ShaderBuilder([&names](const std::string& name) {
        names.insert(name);
        return loadTextFile(name, Files);
    });
}

std::map<std::string, FileStamp> stamps(const std::set<std::string>& names) {
    std::map<std::string, FileStamp> files;
    for (const std::string& name : names) files[name] = FileStamp::of(name);
    return files;
}

}  // namespace

void ShaderWatcher::start(const ParameterGroup* shaders, const std::string& shaderDirectory) {
    directory = shaderDirectory;
    programs.clear();
    // Without a shaders block the loop does not run and nothing is watched.
    for (int i = 0; shaders && i < shaders->count(); ++i) {
        Program& program = programs[shaders->keyAt(i)];
        program.items = ShaderBuilder::parseDefinitionList(shaders->valueAt(i));
        learnFiles(program);
    }
}

// Runs the text assembly of both sources without compiling anything.
void ShaderWatcher::learnFiles(Program& program) {
    std::set<std::string> names;
    ShaderBuilder builder = recordingBuilder(names);
    // The first item of the definition is the base name that both source files share.
    const std::string base = program.items.empty() ? "" : program.items[0];
    for (const char* extension : {".vert", ".frag"}) {
        const std::string name = directory + base + extension;
        // This file is loaded directly, not through the builder's loader, so its name has to be
        // noted here.
        names.insert(name);
        std::unique_ptr<FileBuffer> file = loadTextFile(name, Files);
        std::string source;
        // The assembled source is thrown away; the names gathered on the way are the result.
        if (file && file->isLoaded()) builder.preprocess(source, file->getLines(), directory, base + extension, 0);
    }
    program.files = stamps(names);
}

bool ShaderWatcher::changed(const Program& program) {
    for (const auto& [name, stamp] : program.files)
        if (!(FileStamp::of(name) == stamp)) return true;
    return false;
}

int ShaderWatcher::poll(DataShaderPool& pool) {
    int tried = 0;
    for (auto& [alias, program] : programs) {
        if (!changed(program)) continue;
        rebuild(alias, program, pool);
        // Counts attempts, including failed builds and programs that have no shader to rebuild.
        ++tried;
    }
    return tried;
}

void ShaderWatcher::rebuild(const std::string& alias, Program& program, DataShaderPool& pool) {
    std::set<std::string> names;
    ShaderBuilder builder = recordingBuilder(names);
    Shader* shader = pool.getShader(alias);
    const std::string base = program.items.empty() ? "" : program.items[0];
    // The stamps are still renewed, or the same change would bring the program back here at every
    // poll.
    if (!shader) {
        // Its first build failed at start-up: nothing to put a program in.
        for (auto& [name, stamp] : program.files) stamp = FileStamp::of(name);
        return;
    }
    if (builder.rebuildShader(*shader, directory, program.items)) {
        std::cout << "Shader '" << alias << "' rebuilt from " << base << std::endl;
    } else {
        std::cout << "Shader '" << alias << "' not rebuilt, keeping the previous program:" << std::endl
                  << builder.getMessage() << std::endl;
    }
    // A build that stopped early read fewer files; the two sources are always watched.
    names.insert(directory + base + ".vert");
    names.insert(directory + base + ".frag");
    // Done after a failed build too, so its message is not repeated until a file changes again.
    // The list is replaced as a whole, which drops files no longer included.
    program.files = stamps(names);
}

std::vector<std::string> ShaderWatcher::filesOf(const std::string& alias) const {
    std::vector<std::string> names;
    // Uses find because the index operator would add an entry for an unknown alias; such an alias
    // gives an empty list.
    const auto found = programs.find(alias);
    if (found == programs.end()) return names;
    for (const auto& [name, stamp] : found->second.files) names.push_back(name);
    return names;
}

/*
 * Rebuilds shader programs whose source files changed on disk. start() runs the sources of each
 * program through the text assembly once, with a loader that stamps a file before reading it, so
 * the includes are found along the way. poll() compares these stamps with the disk and hands a
 * changed program to rebuild(), whose build fills a fresh set of stamps that replaces the old one.
 * Until start() has run, poll() has no programs to look at.
 */
#include "dev/ShaderWatcher.h"

#include "core/Log.h"
#include "resources/DataShaderPool.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "script/ParameterGroup.h"

ShaderWatcher::ShaderWatcher(ShaderBuilder::SourceLoader loader) : load(std::move(loader)) {
    if (!load) load = [](const std::string& name) { return loadTextFile(name, Files); };
}

// The first stamp of a file read twice (an include used twice) is kept.
std::unique_ptr<FileBuffer> ShaderWatcher::readStamped(const std::string& name, Stamps& files) const {
    // With the older stamp kept, a change between the two reads still shows at the next poll.
    files.try_emplace(name, FileStamp::of(name));
    return load(name);
}

// The builder's loader refers to files and to this object, so both must outlive the builder.
ShaderBuilder ShaderWatcher::stampingBuilder(Stamps& files) const {
    return ShaderBuilder([this, &files](const std::string& name) { return readStamped(name, files); });
}

void ShaderWatcher::start(const ParameterGroup* shaders, const std::string& shaderDirectory) {
    directory = shaderDirectory;
    programs.clear();
    // A null block leaves nothing to watch.
    for (int i = 0; shaders && i < shaders->count(); ++i) {
        Program& program = programs[shaders->keyAt(i)];
        program.items = ShaderBuilder::parseDefinitionList(shaders->valueAt(i));
        learnFiles(program);
    }
}

// Runs the text assembly of both sources without compiling anything.
void ShaderWatcher::learnFiles(Program& program) {
    program.files.clear();
    ShaderBuilder builder = stampingBuilder(program.files);
    // The first item is the name both sources share: "glow" stands for "glow.vert" and "glow.frag"
    // in the directory.
    const std::string base = program.items.empty() ? "" : program.items[0];
    for (const char* extension : {".vert", ".frag"}) {
        // A missing source is stamped as absent, so its appearance later counts as a change.
        std::unique_ptr<FileBuffer> file = readStamped(directory + base + extension, program.files);
        std::string source;
        if (file && file->isLoaded()) builder.preprocess(source, file->getLines(), directory, base + extension, 0);
    }
}

bool ShaderWatcher::changed(const Program& program) {
    for (const auto& [name, stamp] : program.files)
        if (!(FileStamp::of(name) == stamp)) return true;
    return false;
}

// The count includes programs whose build failed and those that have no shader to rebuild.
int ShaderWatcher::poll(DataShaderPool& pool) {
    int tried = 0;
    for (auto& [alias, program] : programs) {
        if (!changed(program)) continue;
        rebuild(alias, program, pool);
        ++tried;
    }
    return tried;
}

void ShaderWatcher::rebuild(const std::string& alias, Program& program, DataShaderPool& pool) {
    Shader* shader = pool.getShader(alias);
    const std::string base = program.items.empty() ? "" : program.items[0];
    // Taking the present stamps keeps poll() from returning to the same change again and again.
    if (!shader) {
        // Its first build failed at start-up: nothing to put a program in.
        for (auto& [name, stamp] : program.files) stamp = FileStamp::of(name);
        return;
    }
    // A build that stops early reads fewer files; the two sources are always watched.
    Stamps files;
    for (const char* extension : {".vert", ".frag"}) {
        const std::string name = directory + base + extension;
        // Stamped before the build; readStamped() does not replace these entries when the build
        // reads the files.
        files.try_emplace(name, FileStamp::of(name));
    }
    ShaderBuilder builder = stampingBuilder(files);
    if (builder.rebuildShader(*shader, directory, program.items)) {
        Log() << "Shader '" << alias << "' rebuilt from " << base;
    } else {
        Log() << "Shader '" << alias << "' not rebuilt, keeping the previous program:";
        Log() << builder.getMessage();
    }
    // Done after a failed build too, so the same broken text is not built at each poll. Includes
    // that the edit added are watched from here on.
    program.files = std::move(files);
}

std::vector<std::string> ShaderWatcher::filesOf(const std::string& alias) const {
    std::vector<std::string> names;
    const auto found = programs.find(alias);
    if (found == programs.end()) return names;
    for (const auto& [name, stamp] : found->second.files) names.push_back(name);
    return names;
}

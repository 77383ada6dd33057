// ShaderWatcher: the development mode's hot reload of shader programs. It
// knows every file each program of the script's "shaders" block reads (its
// ".vert", its ".frag" and what they include) and rebuilds a program when one
// of them changes. A failed rebuild keeps the program that worked and prints
// the build's message once; the next change tries again.
//
// Every file is stamped just before it is read, so a file saved again while
// (or after) a build reads it is built once more at the next poll: an editor
// that saves in two steps never leaves its half-written file built.
//
// Reads the sources as files (the development mode runs in the files mode).
#pragma once

#include "dev/FileStamp.h"

#include "resources/ShaderBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DataShaderPool;
class FileBuffer;
class ParameterGroup;

class ShaderWatcher {
public:
    // Reads the sources with loader, as files when none is given.
    explicit ShaderWatcher(ShaderBuilder::SourceLoader loader = nullptr);

    // Learns the programs and their files from the "shaders" block; no GL.
    void start(const ParameterGroup* shaders, const std::string& directory);
    // Rebuilds the programs whose files changed; returns how many it tried.
    int poll(DataShaderPool& pool);

    // The files a program reads, for tests.
    std::vector<std::string> filesOf(const std::string& alias) const;

private:
    using Stamps = std::map<std::string, FileStamp>;

    struct Program {
        std::vector<std::string> items;
        Stamps files;
    };

    std::unique_ptr<FileBuffer> readStamped(const std::string& name, Stamps& files) const;
    ShaderBuilder stampingBuilder(Stamps& files) const;
    void learnFiles(Program& program);
    static bool changed(const Program& program);
    void rebuild(const std::string& alias, Program& program, DataShaderPool& pool);

    ShaderBuilder::SourceLoader load;
    std::string directory;
    std::map<std::string, Program> programs;
};

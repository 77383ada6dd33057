// ShaderWatcher: the development mode's hot reload of shader programs. It
// knows every file each program of the script's "shaders" block reads (its
// ".vert", its ".frag" and what they include) and rebuilds a program when one
// of them changes. A failed rebuild keeps the program that worked and prints
// the build's message once; the next change tries again.
//
// Reads the sources as files (the development mode runs in the files mode).
#pragma once

#include "FileStamp.h"

#include <map>
#include <string>
#include <vector>

class DataShaderPool;
class ParameterGroup;

class ShaderWatcher {
public:
    // Learns the programs and their files from the "shaders" block; no GL.
    void start(const ParameterGroup* shaders, const std::string& directory);
    // Rebuilds the programs whose files changed; returns how many it tried.
    int poll(DataShaderPool& pool);

    // The files a program reads, for tests.
    std::vector<std::string> filesOf(const std::string& alias) const;

private:
    struct Program {
        std::vector<std::string> items;
        std::map<std::string, FileStamp> files;
    };

    void learnFiles(Program& program);
    static bool changed(const Program& program);
    void rebuild(const std::string& alias, Program& program, DataShaderPool& pool);

    std::string directory;
    std::map<std::string, Program> programs;
};

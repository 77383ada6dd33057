// ShaderBuilder: assembles the two sources of a shader program from the
// script's shader entry and builds them into a Shader.
//
// An entry is a list: item 0 is the file base name (relative to the shader
// directory), the further items become "#define " lines at the top of both
// sources. Source files expand their "#include <file>" lines recursively,
// always relative to the shader directory. Sources come through a loader
// function (loadTextFile by default), so the text assembly runs without GL.
//
// A failed build leaves one message here; the caller reports it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileBuffer;
class Shader;

class ShaderBuilder {
public:
    // Returns the named text file; a buffer that is not loaded means absent.
    using SourceLoader = std::function<std::unique_ptr<FileBuffer>(const std::string& name)>;

    // Includes nest at most this deep, which also ends include cycles.
    static constexpr int maxIncludeDepth = 16;

    // Loads sources with loadTextFile in the current resource mode.
    ShaderBuilder();
    explicit ShaderBuilder(SourceLoader loader);

    // Prints a line for every include that is expanded.
    void setVerbose(bool flag) { verbose = flag; }

    // The trimmed, comma-separated items of an entry's value, empty items dropped.
    static std::vector<std::string> parseDefinitionList(const std::string& value);
    // One "#define " line per item after the first.
    static std::string definitionsBlock(const std::vector<std::string>& list);

    // Reads, preprocesses and compiles directory + base name + ".vert", then
    // the same for ".frag", then links.
    bool buildShader(Shader& shader, const std::string& directory, const std::vector<std::string>& list);
    // Builds the entry into a new program and only on success puts it in
    // place of shader's; on failure shader keeps its program and gains the
    // failed build's error log.
    bool rebuildShader(Shader& shader, const std::string& directory, const std::vector<std::string>& list);
    // Appends lines to output, each with "\n", expanding include lines;
    // currentName and depth only serve the messages.
    bool preprocess(std::string& output, const std::vector<std::string>& lines, const std::string& directory,
                    const std::string& currentName, int depth);

    // Every file the two sources of a program read, each once, in reading
    // order: the ".vert", the files it includes, the ".frag", the files it
    // includes; all as directory + name. A file that is missing is listed and
    // not read further.
    std::vector<std::string> sourceFiles(const std::string& directory, const std::string& name);

    const std::string& getMessage() const { return message; }

private:
    struct Stage;

    bool buildStage(const Stage& stage, Shader& shader, const std::string& directory, const std::string& name,
                    const std::string& definitions);
    bool include(std::string& output, const std::string& line, const std::string& argument,
                 const std::string& directory, const std::string& currentName, int depth);

    SourceLoader loader;
    bool verbose = false;
    std::string message;
};

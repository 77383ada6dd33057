/*
 * Turns a list of a base name and definitions into two expanded GLSL texts and builds them into a
 * Shader. A build runs the vertex stage, the fragment stage and the link in that order and stops
 * at the first failure. Expansion is a mutual recursion: preprocess() hands include lines to
 * include(), which loads the file and calls preprocess() one level deeper on the same output.
 * Files are read through the loader member, which sourceFiles() replaces for the length of its
 * call. The message keeps the last failure and is not cleared by a success.
 */
#include "resources/ShaderBuilder.h"

#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/Shader.h"

#include <algorithm>
#include <sstream>

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // For "  a b\r" the first kept index is 2 and the last is 4, so 3 characters, "a b", remain.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The tokens of a line split at spaces only, blank tokens dropped.
std::vector<std::string> spaceTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string token;
    while (std::getline(in, token, ' ')) {
        // Tokens are kept untrimmed and may still hold a tab or "\r", so the callers trim them.
        if (!trimmed(token).empty()) tokens.push_back(token);
    }
    return tokens;
}

// "#include" has 8 characters, and a space and a name of at least one more make 10. The "#" must
// be the first character, so an indented include line is copied as plain text.
bool isDirectiveCandidate(const std::string& line) { return line.size() > 9 && line[0] == '#'; }

}  // namespace

// Holds what differs between the two stages, so that buildStage() can serve both. missingLabel
// ends with an open quote that buildStage() closes after the file name.
struct ShaderBuilder::Stage {
    const char* extension;
    const char* missingLabel;
    const char* compileLabel;
    bool (Shader::*compile)(const std::string&);
};

ShaderBuilder::ShaderBuilder() : ShaderBuilder([](const std::string& name) { return loadTextFile(name); }) {}

ShaderBuilder::ShaderBuilder(SourceLoader loader) : loader(std::move(loader)) {}

std::vector<std::string> ShaderBuilder::parseDefinitionList(const std::string& value) {
    std::vector<std::string> items;
    std::istringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = trimmed(item);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

std::string ShaderBuilder::definitionsBlock(const std::vector<std::string>& list) {
    std::string block;
    // Item 0 is the base name and is skipped. The value "fire, LIGHTS 2,," parses to "fire" and
    // "LIGHTS 2", which gives the single line "#define LIGHTS 2".
    for (size_t i = 1; i < list.size(); ++i) block += "#define " + list[i] + "\n";
    return block;
}

bool ShaderBuilder::buildShader(Shader& shader, const std::string& directory, const std::vector<std::string>& list) {
    static const Stage vertex{".vert", "Vertex shader '", "Error while compiling vertex shader\n",
                              &Shader::compileVertex};
    static const Stage fragment{".frag", "Fragement shader '", "Error while compiling fragment shader\n",
                                &Shader::compileFragment};
    const std::string name = list.empty() ? "" : list[0];
    const std::string definitions = definitionsBlock(list);
    if (!buildStage(vertex, shader, directory, name, definitions)) return false;
    if (!buildStage(fragment, shader, directory, name, definitions)) return false;
    if (!shader.link()) {
        message = "Error while linking shader pair\nShader: " + name + "\n" + shader.getErrorLog();
        return false;
    }
    return true;
}

bool ShaderBuilder::rebuildShader(Shader& shader, const std::string& directory, const std::vector<std::string>& list) {
    // Whatever this local holds at the end is deleted with it: the half-built objects after a
    // failure, the old objects of shader after the swap.
    Shader built;
    if (!buildShader(built, directory, list)) {
        // A missing file adds nothing to this log; only the message tells of it.
        shader.appendErrorLog(built.getErrorLog());
        return false;
    }
    shader.takeProgram(built);
    return true;
}

bool ShaderBuilder::buildStage(const Stage& stage, Shader& shader, const std::string& directory,
                               const std::string& name, const std::string& definitions) {
    const std::string fileName = name + stage.extension;
    std::vector<std::string> lines;
    {
        std::unique_ptr<FileBuffer> file = loader(directory + fileName);
        if (!file || !file->isLoaded()) {
            message = stage.missingLabel + fileName + "' not found";
            return false;
        }
        lines = file->getLines();
    }
    // The definitions come before the first line of the file, so they also apply to the included
    // text.
    std::string source = definitions;
    if (!preprocess(source, lines, directory, fileName, 0)) return false;
    if (!(shader.*stage.compile)(source)) {
        // The shader's log accumulates, so on a reused Shader this text can also carry earlier
        // failures.
        message = stage.compileLabel + ("Shader: " + fileName + "\n") + shader.getErrorLog();
        return false;
    }
    return true;
}

bool ShaderBuilder::preprocess(std::string& output, const std::vector<std::string>& lines,
                               const std::string& directory, const std::string& currentName, int depth) {
    for (const std::string& line : lines) {
        const std::vector<std::string> tokens =
            isDirectiveCandidate(line) ? spaceTokens(line) : std::vector<std::string>();
        // The tokens after the name are ignored, and the name is used as written, quotes included.
        // Conditional blocks are not evaluated, so an include inside an "#if" is expanded as well.
        if (tokens.size() < 2 || trimmed(tokens[0]) != "#include") {
            output += line + "\n";
            continue;
        }
        if (!include(output, line, trimmed(tokens[1]), directory, currentName, depth)) return false;
    }
    return true;
}

bool ShaderBuilder::include(std::string& output, const std::string& line, const std::string& argument,
                            const std::string& directory, const std::string& currentName, int depth) {
    const std::string where = "' in " + currentName + " depth " + std::to_string(depth);
    // The stage's own file has depth 0. An include met at depth 15 gives 16 and passes, one met at
    // depth 16 gives 17 and fails, so a file that includes itself stops there.
    if (depth + 1 > maxIncludeDepth) {
        message = "Include nested too deep '" + line + where;
        return false;
    }
    if (verbose) Log() << depth << " : Including " << argument << " from " << currentName;
    std::vector<std::string> lines;
    {
        std::unique_ptr<FileBuffer> file = loader(directory + argument);
        if (!file || !file->isLoaded()) {
            message = "Failed to include '" + line + where;
            return false;
        }
        lines = file->getLines();
    }
    // The buffer is already released here, so a deep chain keeps only the lines alive. A file
    // included twice is expanded twice.
    return preprocess(output, lines, directory, argument, depth + 1);
}

std::vector<std::string> ShaderBuilder::sourceFiles(const std::string& directory, const std::string& name) {
    std::vector<std::string> names;
    // The recording loader must call this copy, because calling the member would call itself
    // without end. It refers to locals of this method, so the member has to be restored before
    // returning.
    const SourceLoader plain = loader;
    loader = [&names, &plain](const std::string& file) {
        if (std::find(names.begin(), names.end(), file) == names.end()) names.push_back(file);
        return plain(file);
    };
    for (const char* extension : {".vert", ".frag"}) {
        const std::unique_ptr<FileBuffer> file = loader(directory + name + extension);
        std::string expanded;
        // The result is ignored: a failed include ends the walk of this stage, the names recorded
        // so far stay in the list, and the message is overwritten.
        if (file && file->isLoaded()) preprocess(expanded, file->getLines(), directory, name + extension, 0);
    }
    loader = plain;
    return names;
}

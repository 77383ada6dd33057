// Shared by the fuzz targets: one input holds the files of a reader that
// reads several (script and definition, index and data, object and ".kf"),
// separated by a line of its own; readers that open files by name get them
// written into a scratch directory that the process works in.
#pragma once

#include "core/DataEffectPool.h"
#include "core/Effect.h"
#include "resources/ResourceAccess.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_input {

// The separator between the files of one input (tools/fuzz.sh joins seeds with it).
inline const std::string separator = "\n=====\n";

// The input cut at the separator into at most `count` parts; the last part
// keeps the rest, and missing parts are empty.
inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t count) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t from = 0;
    while (parts.size() + 1 < count) {
        const size_t at = text.find(separator, from);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    parts.resize(count);
    return parts;
}

// Makes a fresh directory (in memory when /dev/shm exists) the working
// directory, so relative resource paths land there.
inline void enterScratchDirectory() {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/halvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For the demoscript parser's targets: a scratch working directory, files
// read from it, the parser's progress lines silenced, and the effect pool
// with a template of the one class the scripts name.
inline DataEffectPool* enterScriptScratch(const char* className) {
    enterScratchDirectory();
    setResourceMode(Files);
    std::cout.setstate(std::ios::failbit);
    auto* templates = new DataEffectPool();
    templates->add(className, std::make_unique<Effect>());
    return templates;
}

}  // namespace fuzz_input

// ImportOutput: the files one import writes, gathered whole in memory first
// so that a model that fails anywhere leaves nothing written. Each file is
// then written beside its name and renamed over it (the forge's OutputFile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImportOutput {
public:
    void add(const std::string& path, std::vector<uint8_t> bytes);
    void add(const std::string& path, const std::string& text);
    // A file to remove once everything is written: a keyframe companion left
    // from an earlier import would animate the new object.
    void removeAfterwards(const std::string& path) { removals.push_back(path); }

    // Writes the files in the order added. False with error naming the file
    // that failed and the ones already written.
    bool write(std::string& error) const;
    std::vector<std::string> paths() const;

private:
    struct File {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    std::vector<File> files;
    std::vector<std::string> removals;
};

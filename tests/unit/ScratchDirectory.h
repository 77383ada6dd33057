// ScratchDirectory: a private temporary directory for tests that need files,
// removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDirectory() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory, with a trailing '/'; empty when it could not be made.
    std::string directory() const { return path.empty() ? "" : path + "/"; }

    // Writes text to name inside the directory and returns the full path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string file = directory() + name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::string path;
};

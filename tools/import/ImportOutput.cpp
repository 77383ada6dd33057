/*
 * Holds the output files in memory and writes them in the order added, stopping at the first
 * failure. The error then lists the files already replaced, which are not rolled back.
 */
#include "ImportOutput.h"

#include "forge/OutputFile.h"

#include <cstdio>

void ImportOutput::add(const std::string& path, std::vector<uint8_t> bytes) {
    files.push_back({path, std::move(bytes)});
}

void ImportOutput::add(const std::string& path, const std::string& text) {
    files.push_back({path, std::vector<uint8_t>(text.begin(), text.end())});
}

bool ImportOutput::write(std::string& error) const {
    std::string written;
    for (const File& file : files) {
        if (!OutputFile::write(file.path, file.bytes, error)) {
            error += written.empty() ? "; nothing was written" : "; written before it:" + written;
            return false;
        }
        written += " " + file.path;
    }
    // Reached only after every write succeeded. The result is ignored, since usually there is no
    // old file to remove.
    for (const std::string& path : removals) std::remove(path.c_str());
    return true;
}

std::vector<std::string> ImportOutput::paths() const {
    std::vector<std::string> result;
    for (const File& file : files) result.push_back(file.path);
    return result;
}

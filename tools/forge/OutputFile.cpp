/*
 * Writes to a sibling ".part" file and, as the last step, renames it over the target.
 */
#include "forge/OutputFile.h"

#include <cstdio>
#include <fstream>

bool OutputFile::write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string partial = path + ".part";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot create the file (is the directory there and writable?)";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // close() flushes, so testing the stream here also catches a failure in the last buffered
    // bytes; either failure removes the partial file.
    if (!out || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = path + ": writing the file failed";
        return false;
    }
    return true;
}

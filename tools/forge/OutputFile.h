// OutputFile: writes a generated file so that it appears under its name only
// when complete (written beside it, then renamed). A failed or interrupted
// run never leaves a truncated file that the build would take as done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OutputFile {
public:
    static bool write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
};

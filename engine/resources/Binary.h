// Binary: the bytes of one file of the script's "binary" block, with a
// lazily built float view (one float per byte, byte / 256).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Binary {
public:
    explicit Binary(const std::vector<uint8_t>& bytes);

    size_t size() const { return bytes.size(); }
    const std::vector<float>& floats();
    std::string toString() const;

private:
    std::vector<uint8_t> bytes;
    std::vector<float> floatCache;
    bool floatsBuilt = false;
};

/*
 * Copies the bytes it is given and, on the first request for floats, fills a cache that later
 * calls return by reference.
 */
#include "resources/Binary.h"

Binary::Binary(const std::vector<uint8_t>& bytes) : bytes(bytes) {}

const std::vector<float>& Binary::floats() {
    if (!floatsBuilt) {
        floatCache.reserve(bytes.size());
        for (uint8_t b : bytes) floatCache.push_back(b / 256.0f);
        floatsBuilt = true;
    }
    return floatCache;
}

std::string Binary::toString() const { return "Binary { size = " + std::to_string(bytes.size()) + " }\n"; }

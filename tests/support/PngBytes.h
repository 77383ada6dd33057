// Test support: encodes pixels as PNG file bytes with stb_image_write, so
// picture tests make their input instead of keeping binary fixtures.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// pixels: height rows of width x channels bytes, top row first (file order).
inline std::vector<uint8_t> pngBytes(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* first = static_cast<const uint8_t*>(data);
        out->insert(out->end(), first, first + size);
    };
    stbi_write_png_to_func(append, &bytes, width, height, channels, pixels.data(), width * channels);
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

#include "resources/Image.h"

#include "resources/FileBuffer.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

Image::Image(const std::string& path) : name(path) {
    FileBuffer file(path, FileBuffer::Read);
    if (file.isLoaded()) loadFromMemory(file.bytes().data(), file.bytes().size());
}

bool Image::loadFromArchive() {
    FileBuffer entry(name);
    if (!entry.loadFromArchive()) {
        loaded = false;
        return false;
    }
    loadFromMemory(entry.bytes().data(), entry.bytes().size());
    return true;
}

namespace {

// No picture of a demo comes near 64 M pixels; a header claiming more is
// damaged or crafted, and decoding it would allocate gigabytes before the
// data runs out. (Sides are not limited here: too wide for the GL is the
// upload's error to report.)
constexpr long long maxPixels = 1LL << 26;

bool sizeIsSane(const uint8_t* bytes, int count) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, count, &w, &h, &channels)) return true;  // the decoder says why
    return static_cast<long long>(w) * h <= maxPixels;
}

}  // namespace

bool Image::loadFromMemory(const uint8_t* bytes, size_t count) {
    loaded = false;
    if (!bytes || count == 0 || count > INT_MAX) return false;
    if (!sizeIsSane(bytes, static_cast<int>(count))) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(count), &w, &h, &channels, 0);
    if (!decoded) return false;

    width = w;
    height = h;
    bytesPerPixel = channels;
    bitsPerPixel = channels * 8;
    // The decoder delivers the top row first; store the bottom row first.
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(channels);
    pixels.resize(rowBytes * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(h - 1 - row),
                    decoded + rowBytes * static_cast<size_t>(row), rowBytes);
    }
    stbi_image_free(decoded);
    loaded = true;
    return true;
}

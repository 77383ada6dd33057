// Image: one decoded picture (stb_image) as tightly packed 8-bit RGB or RGBA
// rows, bottom row first, so that texture coordinate t = 0 is the picture's
// bottom edge and pictures appear upright when t = 1 is drawn at the top.
//
// The channel count is kept as the file has it (no conversion): a grey or
// grey-alpha picture reports 8 or 16 bits and the texture loader leaves such
// a texture empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Image {
public:
    Image() = default;
    // Decodes the plain file at path; isLoaded() tells whether it worked.
    explicit Image(const std::string& path);

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void setName(const std::string& text) { name = text; }
    const std::string& getName() const { return name; }

    // Decodes the archive entry of the image's name. False when the entry is
    // absent or cannot be extracted; otherwise true, and isLoaded() tells
    // whether the bytes decoded.
    bool loadFromArchive();
    // Decodes a picture file held in memory; the format is detected from the data.
    bool loadFromMemory(const uint8_t* bytes, size_t count);

    bool isLoaded() const { return loaded; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    const std::vector<uint8_t>& getPixels() const { return pixels; }

private:
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    std::vector<uint8_t> pixels;
    bool loaded = false;
    std::string name;
};

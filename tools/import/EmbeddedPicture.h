// EmbeddedPicture: a picture stored inside a model (a PNG or JPEG file's
// bytes, or raw texels) as PNG bytes with 3 or 4 channels, the forms the
// engine's texture loader takes.
#pragma once

#include <assimp/texture.h>

#include <cstdint>
#include <string>
#include <vector>

class EmbeddedPicture {
public:
    // False with error saying why (bytes that decode as no picture).
    static bool toPng(const aiTexture& texture, std::vector<uint8_t>& png, std::string& error);

private:
    static bool decode(const aiTexture& texture, std::vector<uint8_t>& pixels, int& width, int& height,
                       int& channels, std::string& error);
};

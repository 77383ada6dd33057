/*
 * Turns a texture embedded in a model into plain 8-bit pixels, or into PNG bytes by way of those
 * pixels. decode handles both of assimp's forms, a compressed file or raw texels, and toPng passes
 * its result to the stb writer, which delivers the output through appendBytes.
 */
#include "EmbeddedPicture.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool EmbeddedPicture::decode(const aiTexture& texture, std::vector<uint8_t>& pixels, int& width, int& height,
                             int& channels, std::string& error) {
    if (texture.mHeight == 0) {
        // mWidth is the size of a compressed file held in pcData.
        const auto* bytes = reinterpret_cast<const stbi_uc*>(texture.pcData);
        const int size = static_cast<int>(texture.mWidth);
        int stored = 0;
        // Reads only the header, because the channel count must be chosen before decoding.
        if (!stbi_info_from_memory(bytes, size, &width, &height, &stored)) {
            error = std::string("it does not decode: ") + stbi_failure_reason();
            return false;
        }
        // Grey pictures become RGB, grey with alpha RGBA.
        channels = stored == 2 || stored == 4 ? 4 : 3;
        stbi_uc* decoded = stbi_load_from_memory(bytes, size, &width, &height, &stored, channels);
        if (!decoded) {
            error = std::string("it does not decode: ") + stbi_failure_reason();
            return false;
        }
        // stored holds the file's own channel count, but the buffer has the requested one, so
        // channels gives its size.
        pixels.assign(decoded, decoded + size_t(width) * height * channels);
        stbi_image_free(decoded);
        return true;
    }
    width = static_cast<int>(texture.mWidth);
    height = static_cast<int>(texture.mHeight);
    channels = 4;
    pixels.clear();
    pixels.reserve(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const aiTexel& texel = texture.pcData[i];
        // Texels are copied by member because aiTexel lies in memory as b, g, r, a, while the
        // output is RGBA.
        pixels.insert(pixels.end(), {texel.r, texel.g, texel.b, texel.a});
    }
    return true;
}

bool EmbeddedPicture::toPng(const aiTexture& texture, std::vector<uint8_t>& png, std::string& error) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!decode(texture, pixels, width, height, channels, error)) return false;
    // appendBytes only adds to the end, so old contents must go first. A failed decode leaves png
    // as it was.
    png.clear();
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, channels, pixels.data(), width * channels)) {
        error = "encoding it as PNG failed";
        return false;
    }
    return true;
}

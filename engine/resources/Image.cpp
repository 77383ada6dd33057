#include "resources/Image.h"

#include "resources/FileBuffer.h"

#include <stb_image.h>

#include <algorithm>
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

// The decoder trusts a PNG chunk's length word: before reading the chunk it
// grows its buffer for the compressed data to hold it, so a 100-byte file
// claiming a 700 MB chunk reserves a gigabyte first. Every chunk up to the
// image's end must fit in the file.
bool pngChunksFit(const uint8_t* bytes, size_t count) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count < 8 || std::memcmp(bytes, signature, 8) != 0) return true;
    for (size_t at = 8; at + 8 <= count;) {
        const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 |
                              size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > count - at - 8) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return true;
}

// The decoder fills a TGA picture of the header's size whatever the file
// holds, reading zeros past its end: a truncated file loads as a picture,
// and a few hundred bytes claim 15 M pixels. The data after the header must
// be able to hold the picture: each pixel's bytes when stored plainly, one
// packet (a count byte and a pixel) per 128 pixels at least when run-length
// coded. Only a TGA starts with a colour map type of 0 or 1.
bool tgaDataFits(const uint8_t* bytes, size_t count) {
    if (count < 18 || bytes[1] > 1) return true;
    const int type = bytes[2];
    const bool coded = type == 9 || type == 10 || type == 11;
    if (!coded && type != 1 && type != 2 && type != 3) return true;
    const auto word = [bytes](size_t at) { return size_t(bytes[at]) | size_t(bytes[at + 1]) << 8; };
    const size_t mapBytes = bytes[1] ? word(5) * ((size_t(bytes[7]) + 7) / 8) : 0;
    const size_t header = 18 + bytes[0] + mapBytes;
    const size_t pixels = word(12) * word(14);
    const size_t pixelBytes = (size_t(bytes[16]) + 7) / 8;
    const size_t needed = coded ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
    return header <= count && needed <= count - header;
}

// The picture decoder writes each Huffman table of a JPEG into room for 256
// codes whatever the table's 16 code counts add up to (up to 4080): a crafted
// table overwrites the decoder's state. The decoder passes over padding and
// damaged segments in ways hard to follow, so every place in a JPEG that could
// start a table segment is checked, before even the size query reads one.
bool jpegTablesFit(const uint8_t* bytes, size_t count) {
    // The decoder takes any number of 0xFF fill bytes before the start marker.
    size_t start = 0;
    while (start < count && bytes[start] == 0xFF) ++start;
    if (start == 0 || start == count || bytes[start] != 0xD8) return true;
    for (size_t at = start + 1; at + 4 <= count; ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] != 0xC4) continue;
        // As the decoder does: tables while the segment's length lasts, zeros past the end.
        const size_t end = std::min(count, at + 2 + (size_t(bytes[at + 2]) << 8 | bytes[at + 3]));
        for (size_t table = at + 4; table < end;) {
            size_t codes = 0;
            for (size_t i = 1; i <= 16 && table + i < count; ++i) codes += bytes[table + i];
            if (codes > 256) return false;
            table += 17 + codes;
        }
    }
    return true;
}

}  // namespace

bool Image::loadFromMemory(const uint8_t* bytes, size_t count) {
    loaded = false;
    if (!bytes || count == 0 || count > INT_MAX) return false;
    if (!jpegTablesFit(bytes, count) || !pngChunksFit(bytes, count) || !tgaDataFits(bytes, count)) return false;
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

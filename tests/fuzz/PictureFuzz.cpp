// Picture loading from memory (PNG and the other formats the decoder knows).
#include "resources/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    image.setName("fuzz.png");
    if (image.loadFromMemory(data, size)) {
        const size_t expected = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) *
                                static_cast<size_t>(image.getBytesPerPixel());
        if (image.getPixels().size() != expected) __builtin_trap();
    }
    return 0;
}

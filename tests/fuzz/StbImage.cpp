// The picture decoder of the system's stb package (a header-only library),
// compiled into the picture fuzz target so that it is instrumented like our
// own code: libFuzzer then sees its branches and the sanitizers its memory.
// The executable's definitions take the place of the shared library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

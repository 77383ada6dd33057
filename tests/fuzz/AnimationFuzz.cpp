// The camera path reader ("VKNANI1" text files), and sampling what it reads
// in both modes.
#include "FuzzInput.h"
#include "resources/ResourceAccess.h"
#include "scene/Animation.h"
#include "scene/AnimationFile.h"

#include <iostream>

// Runs once before the first input; the scratch directory becomes the working directory, so the
// relative "path.ani" written for each input lands there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_input::enterScratchDirectory();
    setResourceMode(Files);
    std::cout.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Truncates the file left by the previous input, so a shorter one keeps no old bytes.
    fuzz_input::writeFile("path.ani", std::string(reinterpret_cast<const char*>(data), size));
    AnimationFile reader("path.ani");
    std::unique_ptr<Animation> animation = reader.load();
    // A null result ends the run normally, as sampling needs an animation.
    if (!animation) return 0;
    for (const int mode : {Animation::Linear, Animation::CatmullRom}) {
        animation->setMode(mode);
        for (const double t : {0.0, 0.3, 0.999, 1.0}) animation->sample(t);
    }
    return 0;
}

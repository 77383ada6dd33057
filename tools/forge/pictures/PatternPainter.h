// PatternPainter: the data-like textures the shaders sample: television
// noise, horizontal interference stripes, the glow's blur kernel and the
// crowd's table-effect pattern. All repeat without a seam.
#pragma once

#include "forge/pictures/Picture.h"

class PatternPainter {
public:
    // Grey white noise, one random value per pixel.
    static Picture noise();
    // Bands that vary down the picture and are constant across it.
    static Picture stripes();
    // A row of Gaussian weights, peak 1 in the middle: texel i covers the
    // offset (i + 0.5) / width * 2 - 1 of the blur radius, weight in every channel.
    static Picture blurKernel();
    // Soft interference rings in grey, periodic in both directions.
    static Picture table();

    static constexpr int kernelWidth = 32;
    static constexpr float kernelSigma = 0.4f;  // in blur radii
};

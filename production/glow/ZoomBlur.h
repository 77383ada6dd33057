// ZoomBlur: the zoom blur shared by the radial blur and the master droid.
// blurX holds the picture; fifteen passes blend it, each time a little more
// magnified and a little fainter, into blurY through the "zoom blend" program
// and copy the result back, so bright parts smear outwards from the centre.
// The pass count is fixed; "num_passes" only sets how fast the alpha falls.
//
// begin() and advance() are the per-pass arithmetic, usable without GL.
#pragma once

class FrameBufferObject;
class Shader;

class ZoomBlur {
public:
    static constexpr int passCount = 15;

    // zoom 1, alpha 1; the alpha falls by 1 / numPasses per pass.
    void begin(float numPasses);
    // The values of the next pass.
    void advance();
    float zoom() const { return zoomFactor; }
    float alpha() const { return passAlpha; }

    // The fifteen passes; blurY ends up holding the blurred picture.
    void run(const Shader& zoomBlend, FrameBufferObject& blurX, FrameBufferObject& blurY, float numPasses);

private:
    void blendPass(const Shader& zoomBlend, FrameBufferObject& blurX, FrameBufferObject& blurY) const;

    float zoomFactor = 0.0f;
    float zoomStep = 0.0f;
    float passAlpha = 1.0f;
    float alphaStep = 0.0f;
};

// DisplayTexture: one texture drawn as a rectangle (a layer) over the current
// render target: logos, title cards, scrolling strips, pictures that shake to
// the music. The script names the texture, the blending and an optional
// shader; keyframe tracks animate place, size, rotation, scrolling, opacity
// and a random jitter. Every GL state the draw changes is put back.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class Shader;
class Texture;

class DisplayTexture : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    // In declaration order; each names the track of the same index in trackNames.
    enum TrackIndex {
        Alpha, PosX, PosY, PosZ, SizeX, SizeY, RotX, RotY, RotZ, ScrollX, ScrollY, RndPosX, RndPosY, TrackCount
    };

    void sampleLayout(int32_t time);
    void chooseWrapMode();
    void beginState() const;
    void drawLayer() const;
    void drawQuad() const;
    void endState() const;
    void advanceScroll(int32_t delta);
    static float wrapOffset(double offset);

    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float halfWidth = 1.0f;
    float halfHeight = 1.0f;
    bool scrolling = false;
    float scrollOffsetS = 0.0f;
    float scrollSpeedS = 0.0f;
    float scrollOffsetT = 0.0f;
    float scrollSpeedT = 0.0f;
    Texture* texture = nullptr;
    bool alphaBlend = false;
    Shader* shader = nullptr;
    TrackTable<TrackCount> tracks;
    float alpha = 1.0f;
};

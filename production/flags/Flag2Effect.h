// Flag2Effect: one flag cloth waved on the graphics card (FlagMesh and the
// "flag" program) ten units in front of the eye, the cloth the arena plants
// on its poles. The production does not register it, so no script can name
// it.
//
// It moves the frame's model-view matrix by (0, 0, -10) without putting it
// back: effects drawn after it in the frame see the move.
#pragma once

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class FlagMesh;
class Shader;
class Texture;

class Flag2Effect : public Effect {
public:
    Flag2Effect();
    ~Flag2Effect() override;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    void musicEvent() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { Wave, TrackCount };

    Texture* logo = nullptr;
    std::array<std::unique_ptr<FlagMesh>, 2> flags;
    Shader* textureShader = nullptr;
    Shader* flagShader = nullptr;
    TrackTable<TrackCount> tracks;
};

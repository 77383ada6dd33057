// CrowdShader: draws the spectators on the tribunes. Every sprite card of the
// crowd addresses one texel of an intensity map (columns x rows, one texel
// per spectator); the program shows the sprite lit by that texel, so changing
// the small map animates the whole crowd. CrowdVUEffect writes the map.
#pragma once

#include "render/ShaderInstance.h"

class Texture;

class CrowdShader : public ShaderInstance {
public:
    CrowdShader(Shader* program, int columns, int rows, Texture* spriteTexture, Texture* intensityMap);

    // Sampler "robot" = the sprite on unit 0, "intensitymap" = the map on
    // unit 1, "step" = (columns, rows); both textures sampled nearest. The
    // material is not read.
    void begin(const Material* material) override;

    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    Texture* getIntensityMap() const { return intensityMap; }
    void setIntensityMap(Texture* map) { intensityMap = map; }

private:
    int columns;
    int rows;
    Texture* spriteTexture;
    Texture* intensityMap;
};

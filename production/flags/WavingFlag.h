// WavingFlag: a flag cloth animated on the processor. Every frame the grid's
// points are pushed by the three noise fields of FlagWaves at the frame's
// wave time and written into the vertex buffer through a mapping; the flag is
// drawn with its pole, a round knob on top and two ropes from the cloth's
// pole-side corners. The shape depends only on the wave value, so seeking
// shows the right shape at once.
#pragma once

#include "FlagGrid.h"
#include "FlagWaves.h"

#include "render/PolygonMesh.h"

#include <memory>
#include <vector>

class VBO;

class WavingFlag {
public:
    // Builds the grid and its vertex buffer (needs a GL context).
    WavingFlag(float width, float height, int columns, int rows);
    ~WavingFlag();

    WavingFlag(const WavingFlag&) = delete;
    WavingFlag& operator=(const WavingFlag&) = delete;

    // Moves the cloth to its shape at wave time and renews the face normals.
    void update(float wave);
    // update, then the cloth (GL_QUADS), the pole, the knob and the ropes in
    // black. The cloth takes the current program and colour; culling and the
    // colour are on and white again afterwards.
    void draw(float wave);

    FlagWaves& getWaves() { return waves; }
    const PolygonMesh& getMesh() const { return mesh; }

private:
    void drawPole() const;
    void drawKnob() const;
    void drawRopes() const;

    FlagGrid grid;
    FlagWaves waves;
    PolygonMesh mesh;
    std::vector<float> shape;
    std::unique_ptr<VBO> buffer;
};

// SkyStandIn: takes the place of the script's "skybox" in GL tests of the
// effects that draw it. Drawn at time 0 it fills the whole window with blue,
// whatever the matrices, and leaves the state the sky box leaves (depth test
// and face culling on); drawn at any other time it does nothing, like the
// sky box. It counts its draws.
#pragma once

#include "core/Effect.h"

#include <GL/glew.h>

#include <memory>

class SkyStandIn : public Effect {
public:
    void draw(int32_t time, int32_t) override {
        if (time != 0) return;
        ++draws;
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    std::unique_ptr<Effect> clone() const override { return std::make_unique<SkyStandIn>(); }

    int draws = 0;
};

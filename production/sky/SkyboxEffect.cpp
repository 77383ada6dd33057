#include "SkyboxEffect.h"

#include "core/VKNDemosys.h"
#include "resources/DataTexturePool.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"

#include <GL/glew.h>

#include <string>

namespace {

const char* const faceParameters[] = {"texture_north", "texture_south", "texture_east",
                                      "texture_west",  "texture_top",   "texture_bottom"};

struct Corner {
    float s, t;
    float x, y, z;  // in units of half the edge length
};

// Per face, in the order of FaceIndex; texture coordinate and position of each corner.
const Corner faceCorners[6][4] = {
    // north (z = -h)
    {{0, 1, -1, 1, -1}, {1, 1, 1, 1, -1}, {1, 0, 1, -1, -1}, {0, 0, -1, -1, -1}},
    // south (z = +h)
    {{1, 1, -1, 1, 1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}},
    // east (x = +h)
    {{1, 1, 1, 1, 1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}, {1, 0, 1, -1, 1}},
    // west (x = -h)
    {{0, 1, -1, 1, 1}, {1, 1, -1, 1, -1}, {1, 0, -1, -1, -1}, {0, 0, -1, -1, 1}},
    // top (y = +h)
    {{1, 0, -1, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, 1, -1}, {1, 1, -1, 1, -1}},
    // bottom (y = -h)
    {{1, 1, -1, -1, 1}, {0, 1, 1, -1, 1}, {0, 0, 1, -1, -1}, {1, 0, -1, -1, -1}},
};

}  // namespace

std::unique_ptr<Effect> SkyboxEffect::clone() const { return std::make_unique<SkyboxEffect>(); }

void SkyboxEffect::init() {
    findTextures();
    size = toFloat(parameterGroup->get("scale"));
    position = {toFloat(parameterGroup->get("xpos")), toFloat(parameterGroup->get("ypos")),
                toFloat(parameterGroup->get("zpos"))};
    const std::string shaderName = parameterGroup->get("shader");
    const bool namesNoShader = shaderName.empty() || shaderName == "none";
    shader = namesNoShader ? nullptr : shaderNamed(shaderName, Missing::Unused, "shader program");
}

// The bottom face is optional; without any other face there is no cube.
void SkyboxEffect::findTextures() {
    complete = true;
    for (int i = 0; i < FaceCount; ++i) {
        const std::string name = parameterGroup->get(faceParameters[i]);
        faces[i] = VKNDemosys::texturePool->getTexture(name);
        if (faces[i]) {
            faces[i]->setWrap(GL_CLAMP_TO_EDGE);
        } else if (i != Bottom) {
            complete = checkResource(faces[i], "texture", name) && complete;
        }
    }
}

void SkyboxEffect::draw(int32_t time, int32_t) {
    if (time != 0 || !complete) return;
    beginState();
    drawFaces();
    endState();
}

void SkyboxEffect::beginState() const {
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_CULL_FACE);
    glTranslatef(position[0], position[1], position[2]);
    if (shader) {
        shader->use();
        shader->setUniform4f("color", 1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void SkyboxEffect::drawFaces() const {
    for (FaceIndex face : {South, North, East, West, Top, Bottom}) {
        if (faces[face]) drawFace(face);
    }
}

void SkyboxEffect::drawFace(FaceIndex face) const {
    const float h = size / 2.0f;
    faces[face]->bind();
    glBegin(GL_QUADS);
    for (const Corner& c : faceCorners[face]) {
        glTexCoord2f(c.s, c.t);
        glVertex3f(c.x * h, c.y * h, c.z * h);
    }
    glEnd();
}

// The last face's texture is unbound too, so no later fixed-function draw is textured by the sky.
void SkyboxEffect::endState() const {
    if (shader) {
        shader->unuse();
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_COLOR_MATERIAL);
    }
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    faces[North]->unbind();
}

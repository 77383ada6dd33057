// Light: a light of a 3D object. Lighting treats it as directional: it shines
// along its node's local z axis turned by -90 degrees about x; its
// translation, type and animation are kept but not used for lighting.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <GL/glew.h>

#include <array>
#include <string>

class NodeAnimation;

class Light {
public:
    const std::string& getName() const { return name; }
    void setName(const std::string& text) { name = text; }
    const std::array<float, 4>& getColour() const { return colour; }
    void setColour(float r, float g, float b) { colour = {r, g, b, 1}; }
    int getType() const { return type; }
    void setType(int value) { type = value; }
    NodeAnimation* getAnimation() const { return animation; }
    void setAnimation(NodeAnimation* value) { animation = value; }
    const Matrix4& getMatrix() const { return matrix; }
    void setMatrix(const Matrix4& value) { matrix = value; }
    GLenum getLightNumber() const { return lightNumber; }

    // The (x, y, z) of the light's GL_POSITION: (m8, m9, m10) turned by -90
    // degrees about x in single precision, so the zeros of that rotation are
    // cos 90 = -4.371139e-8 and leave tiny extra terms.
    Vec3 direction() const;

    // Enables light n with this light's diffuse colour and direction.
    void apply(GLenum n);

private:
    std::string name;
    std::array<float, 4> colour{1, 1, 1, 1};
    int type = 0;
    NodeAnimation* animation = nullptr;
    Matrix4 matrix;
    GLenum lightNumber = 0;
};

/*
 * Turns a light's matrix into a directional OpenGL light.
 */
#include "scene/Light.h"

Vec3 Light::direction() const {
    const Matrix4 turn = Matrix4::rotationX(Matrix4::radiansSingle(-90.0f));
    return turn.rotate({matrix[8], matrix[9], matrix[10]});
}

void Light::apply(GLenum n) {
    lightNumber = n;
    glEnable(n);
    glLightfv(n, GL_DIFFUSE, colour.data());
    const Vec3 d = direction();
    const float position[4] = {d.x, d.y, d.z, 0};
    // OpenGL transforms this by the current modelview matrix, so the view must be set beforehand.
    glLightfv(n, GL_POSITION, position);
}

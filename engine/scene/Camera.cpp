#include "scene/Camera.h"

#include "scene/NodeAnimation.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

void Camera::viewFromNode(const SceneNode& node, const Vec3& position, const Vec3& rotation) {
    glRotatef(rotation.x, 1, 0, 0);
    glRotatef(rotation.y, 0, 1, 0);
    glRotatef(rotation.z, 0, 0, 1);
    glTranslatef(position.x, position.y, position.z);
    glMultMatrixf(node.getCurrentMatrix().rigidInverse().data());
}

void Camera::viewFromAnimation(float time) const {
    const Vec3 p = animation ? animation->positionAt(time) : Vec3{};
    const Vec3 r = animation ? animation->rotationAt(time) : Vec3{};
    glRotatef(90 - r.x, 1, 0, 0);
    glRotatef(-r.z, 0, 1, 0);
    glRotatef(-r.y, 0, 0, 1);
    glTranslatef(-p.x, -p.y, -p.z);
}

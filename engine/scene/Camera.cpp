/*
 * Builds view transforms and multiplies them onto the current OpenGL matrix, so the caller must
 * select and prepare that matrix first.
 */
#include "scene/Camera.h"

#include "scene/NodeAnimation.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

void Camera::viewFromNode(const SceneNode& node, const Vec3& position, const Vec3& rotation) {
    glMultMatrixf(nodeView(node.getCurrentMatrix(), position, rotation).data());
}

Matrix4 Camera::nodeView(const Matrix4& nodeMatrix, const Vec3& position, const Vec3& rotation) {
    Matrix4 offset;
    offset.setTranslation(position);
    const Matrix4 turn = Matrix4::rotationX(Matrix4::radiansSingle(rotation.x)) *
                         Matrix4::rotationY(Matrix4::radiansSingle(rotation.y)) *
                         Matrix4::rotationZ(Matrix4::radiansSingle(rotation.z));
    // Applied right to left: into node space, then offset, then turn. With no rotations, a node at
    // (5, 0, 0) and offset (0, 0, -10), the node's origin lands at (0, 0, -10).
    return turn * offset * nodeMatrix.rigidInverse();
}

void Camera::viewFromAnimation(float time) const {
    const Vec3 p = animation ? animation->positionAt(time) : Vec3{};
    const Vec3 r = animation ? animation->rotationAt(time) : Vec3{};
    glRotatef(90 - r.x, 1, 0, 0);
    // The components are crossed: r.z turns about y and r.y about z.
    glRotatef(-r.z, 0, 1, 0);
    glRotatef(-r.y, 0, 0, 1);
    glTranslatef(-p.x, -p.y, -p.z);
}

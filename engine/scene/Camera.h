// Camera: a camera of a 3D object, with the keyframe animation its ".kf"
// file may give it. Effects set their view with it before drawing a scene.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <string>

class NodeAnimation;
class SceneNode;

class Camera {
public:
    explicit Camera(const std::string& name = "") : name(name) {}

    const std::string& getName() const { return name; }
    NodeAnimation* getAnimation() const { return animation; }
    void setAnimation(NodeAnimation* value) { animation = value; }
    const Matrix4& getMatrix() const { return matrix; }
    void setMatrix(const Matrix4& value) { matrix = value; }

    // Multiplies the current matrix by the rotations rx, ry, rz (degrees,
    // about x, y, z), the translation, and the rigid inverse of the node's
    // currentMatrix, so that the view rides with the node.
    static void viewFromNode(const SceneNode& node, const Vec3& position, const Vec3& rotation);
    // The matrix viewFromNode multiplies by, for a node at nodeMatrix:
    // Rx(rotation.x) Ry(rotation.y) Rz(rotation.z) T(position) nodeMatrix^-1.
    static Matrix4 nodeView(const Matrix4& nodeMatrix, const Vec3& position, const Vec3& rotation);
    // Looks along the camera's animation at time (no animation: the origin).
    void viewFromAnimation(float time) const;

private:
    std::string name;
    NodeAnimation* animation = nullptr;
    Matrix4 matrix;
};

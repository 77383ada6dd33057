/*
 * Computes node transforms and draws nodes through the OpenGL matrix stack. computeLocal leaves a
 * node's local transform in currentMatrix; updateTree turns that into a world matrix for
 * drawCurrent, while drawTree multiplies it onto the stack. Both write the same field, so after a
 * tree draw updateTree must run again before drawCurrent can use world matrices.
 */
#include "scene/SceneNode.h"

#include "render/MeshBuffer.h"
#include "render/ShaderInstance.h"
#include "scene/Material.h"
#include "scene/NodeAnimation.h"

#include <GL/glew.h>

namespace {

Vec3 add(const Vec3& a, const std::array<float, 3>& b) {
    return {a.x + b[0], a.y + b[1], a.z + b[2]};
}

// Rz(rz) * Ry(ry) * Rx(rx), angles in degrees with the single-precision pi.
Matrix4 rotationZYX(float rz, float ry, float rx) {
    return Matrix4::rotationZ(Matrix4::radiansSingle(rz)) * Matrix4::rotationY(Matrix4::radiansSingle(ry)) *
           Matrix4::rotationX(Matrix4::radiansSingle(rx));
}

}  // namespace

template <class Visit>
void SceneNode::forSubtree(Visit visit) {
    visit(*this);
    for (SceneNode* child : children) child->forSubtree(visit);
}

void SceneNode::setShaderTree(ShaderInstance* value) {
    forSubtree([value](SceneNode& node) { node.shader = value; });
}

void SceneNode::setVisible(bool flag, bool recursive) {
    if (!recursive) {
        visible = flag;
        return;
    }
    forSubtree([flag](SceneNode& node) { node.visible = flag; });
}

void SceneNode::setSpin(float x, float y, float z, float rate) {
    spinAxis = {x, y, z};
    spinRate = rate;
}

// Replaces the whole matrix, translation included, so setPosition has to come after it. The y
// angle is negated: (10, 20, 30) gives Rz(30) * Ry(-20) * Rx(10).
void SceneNode::setRotation(float rx, float ry, float rz, bool recursive) {
    const Matrix4 rotation = rotationZYX(rz, -ry, rx);
    if (!recursive) {
        currentMatrix = rotation;
        return;
    }
    forSubtree([&rotation](SceneNode& node) { node.currentMatrix = rotation; });
}

void SceneNode::setPosition(float x, float y, float z, bool recursive) {
    if (!recursive) {
        currentMatrix.setTranslation({x, y, z});
        return;
    }
    forSubtree([x, y, z](SceneNode& node) { node.currentMatrix.setTranslation({x, y, z}); });
}

Vec3 SceneNode::ancestorTranslations() const {
    Vec3 sum;
    for (const SceneNode* node = this; node; node = node->parent) {
        const Vec3 t = node->localTranslation();
        sum = {sum.x + t.x, sum.y + t.y, sum.z + t.z};
    }
    return sum;
}

Vec3 SceneNode::worldBoundsMin() const {
    return mesh ? add(ancestorTranslations(), mesh->getBoundsMin()) : Vec3{};
}

Vec3 SceneNode::worldBoundsMax() const {
    return mesh ? add(ancestorTranslations(), mesh->getBoundsMax()) : Vec3{};
}

Matrix4 SceneNode::animatedLocal(float time) const {
    const Vec3 r = animation->rotationAt(time);
    // The key angles change axes: r = (10, 20, 30) gives Rz(-20) * Ry(30) * Rx(10).
    Matrix4 result = rotationZYX(-r.y, r.z, r.x);
    // Without position keys the node keeps the translation it has.
    result.setTranslation(animation->hasPositionKeys() ? animation->positionAt(time) : currentMatrix.translation());
    return result;
}

// An animation wins over both the spin and the file's matrix. The time source replaces the time
// for this node alone, as the tree walks hand their own time on to the children.
void SceneNode::computeLocal(float time) {
    if (timeSource) time = *timeSource;
    if (animation) {
        currentMatrix = animatedLocal(time);
        return;
    }
    // The spin starts from localMatrix on each call, so turns do not add up between calls. A rate
    // of 2 at time 3 with a y factor of 15 turns 90 degrees about y; a rate of zero or less means
    // no spin.
    Matrix4 result = localMatrix;
    if (spinRate > 0) {
        const float k = spinRate * time;
        if (spinAxis.x != 0) result = result * Matrix4::rotationX(Matrix4::radiansDouble(k * spinAxis.x));
        if (spinAxis.y != 0) result = result * Matrix4::rotationY(Matrix4::radiansDouble(k * spinAxis.y));
        if (spinAxis.z != 0) result = result * Matrix4::rotationZ(Matrix4::radiansDouble(k * spinAxis.z));
    }
    currentMatrix = result;
}

// The children multiply onto this node's world matrix, so it is computed first. Hidden nodes are
// updated too.
void SceneNode::updateTree(float time, const Matrix4& parentMatrix) {
    computeLocal(time);
    currentMatrix = parentMatrix * currentMatrix;
    for (SceneNode* child : children) child->updateTree(time, currentMatrix);
}

void SceneNode::drawTree(float time, bool forced, int mode, bool noShader) {
    if (!visible && !forced) return;
    glPushMatrix();
    computeLocal(time);
    glMultMatrixf(currentMatrix.data());
    drawMesh(mode, noShader);
    for (SceneNode* child : children) child->drawTree(time, forced, mode, noShader);
    glPopMatrix();
}

// Without a shader instance the node shows its box whatever the mode, even with noShader set;
// noShader merely skips begin and end.
void SceneNode::drawMesh(int mode, bool noShader) {
    if (!mesh) return;
    if (!shader) {
        drawBoundingBox();
        return;
    }
    const Material* used = material ? material : &Material::defaultMaterial();
    if (!noShader) shader->begin(used);
    if (mode == Solid) {
        mesh->draw();
    } else if (mode == Lines) {
        mesh->drawLines();
    } else {
        drawBoundingBox();
    }
    if (!noShader) shader->end();
}

// Unlike in drawMesh, a node without a shader instance still draws its mesh here.
void SceneNode::drawCurrent() {
    if (!mesh) return;
    glPushMatrix();
    glMultMatrixf(currentMatrix.data());
    if (shader) shader->begin(material ? material : &Material::defaultMaterial());
    mesh->drawArrays();
    if (shader) shader->end();
    glPopMatrix();
}

// The mesh must be set. Line width, colour and colour material end at fixed values, not at what
// the caller had.
void SceneNode::drawBoundingBox() const {
    const std::array<float, 3>& lo = mesh->getBoundsMin();
    const std::array<float, 3>& hi = mesh->getBoundsMax();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1, 0, 0);
    glLineWidth(3);
    glBegin(GL_LINES);
    // Corner c has x from bit 1, y from bit 2, z from bit 4; an edge joins two
    // corners that differ in one bit.
    for (int c = 0; c < 8; ++c) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Skipping set bits draws an edge once, from its lower corner: corner 0 gives edges to
            // 1, 2 and 4, corner 7 none, 12 in total.
            if (c & bit) continue;
            for (int end : {c, c | bit}) {
                glVertex3f(end & 1 ? hi[0] : lo[0], end & 2 ? hi[1] : lo[1], end & 4 ? hi[2] : lo[2]);
            }
        }
    }
    glEnd();
    glLineWidth(1);
    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
}

// The child pointers still lead to the original's children, so Scene::cloneSubtree swaps in
// copies. The spin is not carried over.
std::unique_ptr<SceneNode> SceneNode::clone(const std::string& newName) const {
    auto copy = std::make_unique<SceneNode>();
    copy->mesh = mesh;
    copy->material = material;
    copy->shader = shader;
    copy->name = newName;
    copy->parent = parent;
    copy->animation = animation;
    copy->children = children;
    copy->visible = visible;
    copy->timeSource = timeSource;
    return copy;
}

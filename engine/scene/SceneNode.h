// SceneNode: one node of a 3D object's tree: a local transform from the file,
// optionally a mesh drawn with a material and a shader instance, optionally a
// keyframe animation or a continuous spin.
//
// currentMatrix holds whatever was computed last: the local transform after
// a tree draw, the world transform after an update, or what setRotation and
// setPosition wrote. The scene owns every node; the links between nodes do
// not own.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Material;
class MeshBuffer;
class NodeAnimation;
class ShaderInstance;

class SceneNode {
public:
    enum DrawMode { Solid = 0, Lines = 1, Box = 2 };

    explicit SceneNode(uint32_t id = 0) : id(id) {}

    uint32_t getId() const { return id; }
    uint32_t getParentId() const { return parentId; }
    void setParentId(uint32_t value) { parentId = value; }
    const std::string& getName() const { return name; }
    void setName(const std::string& text) { name = text; }

    SceneNode* getParent() const { return parent; }
    void setParent(SceneNode* node) { parent = node; }
    int childCount() const { return static_cast<int>(children.size()); }
    SceneNode* getChild(int i) const { return children[i]; }
    void setChild(int i, SceneNode* node) { children[i] = node; }
    void addChild(SceneNode* node) { children.push_back(node); }

    MeshBuffer* getMesh() const { return mesh; }
    void setMesh(MeshBuffer* value) { mesh = value; }
    Material* getMaterial() const { return material; }
    void setMaterial(Material* value) { material = value; }
    ShaderInstance* getShaderInstance() const { return shader; }
    void setShaderInstance(ShaderInstance* value) { shader = value; }
    // The node and all its descendants get the instance.
    void setShaderTree(ShaderInstance* value);
    NodeAnimation* getAnimation() const { return animation; }
    void setAnimation(NodeAnimation* value) { animation = value; }

    bool isVisible() const { return visible; }
    void setVisible(bool flag, bool recursive);
    void setVisible(bool flag) { setVisible(flag, true); }

    // Degrees per unit of time about each axis, scaled by the factors.
    void setSpin(float x, float y, float z, float rate);
    // When set, the node is animated at *time instead of the time it is given.
    // The float belongs to the caller and must outlive the node's use.
    void setTimeSource(const float* time) { timeSource = time; }
    const float* getTimeSource() const { return timeSource; }

    const Matrix4& getLocalMatrix() const { return localMatrix; }
    void setLocalMatrix(const Matrix4& matrix) { localMatrix = matrix; }
    const Matrix4& getCurrentMatrix() const { return currentMatrix; }

    // Write currentMatrix directly; recursive writes every descendant's the
    // same way (not composed with their parents).
    void setRotation(float rx, float ry, float rz, bool recursive);
    void setPosition(float x, float y, float z, bool recursive);

    Vec3 currentTranslation() const { return currentMatrix.translation(); }
    Vec3 localTranslation() const { return localMatrix.translation(); }
    // The mesh's box moved by the local translations of the node and its
    // ancestors (rotations ignored); zero for a node without a mesh.
    Vec3 worldBoundsMin() const;
    Vec3 worldBoundsMax() const;

    // currentMatrix = the local transform at time (animation, spin or file).
    void computeLocal(float time);
    // currentMatrix = parentMatrix * local, then the same for every child.
    void updateTree(float time, const Matrix4& parentMatrix);

    // Draws the subtree on the OpenGL matrix stack; a hidden node hides its
    // subtree unless forced.
    void drawTree(float time, bool forced, int mode, bool noShader);
    void drawMesh(int mode, bool noShader);
    // Draws the mesh at currentMatrix; the mesh's arrays must be enabled.
    void drawCurrent();

    // A shallow copy: same mesh, material, shader, parent, children,
    // animation, visibility and time source; identity matrices and id 0.
    std::unique_ptr<SceneNode> clone(const std::string& newName) const;

private:
    template <class Visit>
    void forSubtree(Visit visit);
    Vec3 ancestorTranslations() const;
    Matrix4 animatedLocal(float time) const;
    void drawBoundingBox() const;

    uint32_t id = 0;
    uint32_t parentId = 0;
    MeshBuffer* mesh = nullptr;
    Material* material = nullptr;
    ShaderInstance* shader = nullptr;
    std::string name;
    SceneNode* parent = nullptr;
    NodeAnimation* animation = nullptr;
    std::vector<SceneNode*> children;
    bool visible = true;
    Matrix4 localMatrix;
    Matrix4 currentMatrix;
    Vec3 spinAxis;
    float spinRate = 0;
    const float* timeSource = nullptr;
};

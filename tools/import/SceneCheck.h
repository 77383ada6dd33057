// SceneCheck: refuses a model that assimp read but that no object file should
// be made from: a node reached twice (a loop or a shared subtree), an index
// outside its array, a number that is not finite, a missing array behind a
// count, or a count beyond what the object file can hold. The converter
// relies on a scene that passed.
#pragma once

#include <assimp/scene.h>

#include <string>

class SceneCheck {
public:
    // False with getError() naming the first fault.
    bool check(const aiScene& scene);
    const std::string& getError() const { return error; }

    // Deepest node tree accepted; the converter walks the tree recursively.
    static constexpr unsigned maxDepth = 256;
    // Nodes accepted in one model.
    static constexpr unsigned maxNodes = 1u << 20;

private:
    bool checkTree(const aiScene& scene);
    bool checkNode(const aiScene& scene, const aiNode& node);
    bool checkMesh(const aiScene& scene, const aiMesh& mesh);
    bool checkFaces(const aiMesh& mesh);
    bool checkMaterial(const aiMaterial& material, unsigned index);
    bool checkLight(const aiLight& light);
    bool checkCamera(const aiCamera& camera);
    bool checkAnimation(const aiAnimation& animation);
    bool checkChannel(const aiNodeAnim& channel, const std::string& where, double maxTicks);
    bool checkTexture(const aiTexture& texture, unsigned index);
    bool fail(const std::string& text);

    std::string error;
};

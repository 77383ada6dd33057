/*
 * Builds a plain-text report of a loaded scene in one string, which each section writer receives
 * by reference and appends to. The node tree comes first, printed recursively. The later sections
 * each open with a count and then give one line per item. Mesh and material lines start with their
 * array index, so the mesh numbers on a node line and the material number on a mesh line can be
 * looked up further down. The scene is only read.
 */
#include "SceneListing.h"

#include "AnimationSampler.h"
#include "ObjectConverter.h"

#include <assimp/material.h>

#include <sstream>

namespace {

std::string quoted(const aiString& name) { return "'" + std::string(name.C_Str()) + "'"; }

// The count is printed even when it is zero, so an empty section still shows up, as in "Cameras
// (0):".
std::string heading(const char* what, unsigned count) {
    return std::string(what) + " (" + std::to_string(count) + "):\n";
}

std::string lightKind(aiLightSourceType type) {
    switch (type) {
        case aiLightSource_DIRECTIONAL: return "directional";
        case aiLightSource_POINT: return "point";
        case aiLightSource_SPOT: return "spot";
        case aiLightSource_AMBIENT: return "ambient";
        case aiLightSource_AREA: return "area";
        // Catches aiLightSource_UNDEFINED and any value not listed above, so the caller gets a
        // word for every type.
        default: return "unknown";
    }
}

}  // namespace

std::string SceneListing::text(const aiScene& scene) {
    std::string out;
    out += "Nodes:\n";
    // The scene must have a root node, as it is dereferenced here. Depth 1 indents the root by two
    // spaces, which sets it off from the heading.
    nodes(*scene.mRootNode, 1, out);
    meshes(scene, out);
    materials(scene, out);
    cameras(scene, out);
    lights(scene, out);
    animations(scene, out);
    return out;
}

// Depth is bounded by SceneCheck.
void SceneListing::nodes(const aiNode& node, int depth, std::string& out) {
    out += std::string(size_t(depth) * 2, ' ') + quoted(node.mName);
    // The first index brings the label and later ones a comma: meshes 0 and 2 give "  meshes 0,
    // 2". A node without meshes shows only its name.
    for (unsigned i = 0; i < node.mNumMeshes; ++i) out += (i ? ", " : "  meshes ") + std::to_string(node.mMeshes[i]);
    out += "\n";
    // Children follow their parent's line one level deeper, so the indentation alone shows the
    // tree.
    for (unsigned i = 0; i < node.mNumChildren; ++i) nodes(*node.mChildren[i], depth + 1, out);
}

void SceneListing::meshes(const aiScene& scene, std::string& out) {
    out += heading("Meshes", scene.mNumMeshes);
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        const aiMesh& mesh = *scene.mMeshes[i];
        std::ostringstream line;
        line << "  " << i << " " << quoted(mesh.mName) << ": " << mesh.mNumFaces;
        // mNumFaces is a triangle count only when every face has three corners; otherwise the
        // wording says that it counts mixed faces.
        line << (ObjectConverter::onlyTriangles(mesh) ? " triangles, " : " faces (not all triangles), ");
        line << mesh.mNumVertices << " vertices, material " << mesh.mMaterialIndex;
        // Only the first set of texture coordinates is looked at; its pointer is null when the
        // mesh has none.
        if (mesh.mTextureCoords[0]) line << ", texture coordinates";
        if (mesh.mNumBones) line << ", " << mesh.mNumBones << " bones";
        if (mesh.mNumAnimMeshes) line << ", " << mesh.mNumAnimMeshes << " morph targets";
        out += line.str() + "\n";
    }
}

void SceneListing::materials(const aiScene& scene, std::string& out) {
    out += heading("Materials", scene.mNumMaterials);
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial& material = *scene.mMaterials[i];
        aiString name;
        material.Get(AI_MATKEY_NAME, name);
        // Get() leaves its output alone when the key is absent, so a material without a diffuse
        // colour is listed with this grey, and one without a name as ''.
        aiColor4D diffuse(0.6f, 0.6f, 0.6f, 1);
        material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
        std::ostringstream line;
        line << "  " << i << " " << quoted(name) << ": diffuse " << diffuse.r << " " << diffuse.g << " " << diffuse.b;
        aiString texture;
        // The base colour slot is asked only when the diffuse slot has no texture, so a diffuse
        // texture wins when a material has both.
        if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
            material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS) {
            line << ", texture " << quoted(texture);
        }
        out += line.str() + "\n";
    }
}

void SceneListing::cameras(const aiScene& scene, std::string& out) {
    out += heading("Cameras", scene.mNumCameras);
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        const aiCamera& camera = *scene.mCameras[i];
        std::ostringstream line;
        // assimp stores half the horizontal angle in radians, hence the doubling and the
        // conversion to degrees: a stored 0.5 is listed as about 57.3 degrees.
        line << "  " << quoted(camera.mName) << ": field of view " << camera.mHorizontalFOV * 2 * 57.29578f
             << " degrees across";
        out += line.str() + "\n";
    }
}

void SceneListing::lights(const aiScene& scene, std::string& out) {
    out += heading("Lights", scene.mNumLights);
    for (unsigned i = 0; i < scene.mNumLights; ++i) {
        const aiLight& light = *scene.mLights[i];
        std::ostringstream line;
        line << "  " << quoted(light.mName) << ": " << lightKind(light.mType) << ", colour " << light.mColorDiffuse.r
             << " " << light.mColorDiffuse.g << " " << light.mColorDiffuse.b;
        out += line.str() + "\n";
    }
}

void SceneListing::animations(const aiScene& scene, std::string& out) {
    out += heading("Animations", scene.mNumAnimations);
    for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
        const aiAnimation& animation = *scene.mAnimations[i];
        // mDuration is in ticks, so the sampler built on this animation converts it to
        // milliseconds. Dividing by 1000.0 keeps the fraction: 2500 ms is listed as 2.5 s.
        const AnimationSampler clock(&animation);
        std::ostringstream line;
        line << "  " << i << " " << quoted(animation.mName) << ": " << clock.milliseconds(animation.mDuration) / 1000.0
             << " s, " << animation.mNumChannels << " node channels";
        if (animation.mNumMorphMeshChannels) line << ", " << animation.mNumMorphMeshChannels << " morph channels";
        out += line.str() + "\n";
    }
}

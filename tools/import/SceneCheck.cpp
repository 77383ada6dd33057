/*
 * Checks a whole scene for what the conversion takes for granted. The lists behind the counts come
 * first, then the node tree, and after it meshes, materials, lights, cameras, animations and
 * embedded pictures. Each step looks at pointers and counts before it reads through them, so the
 * order inside a method matters as much as the order of the calls. The first fault ends the check,
 * and the scene itself is never changed.
 */
#include "SceneCheck.h"

#include "AnimationSampler.h"

#include <assimp/material.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

// The keyframe file keeps a key time t (whole milliseconds) as the key
// t * 1000 in 32 bits.
constexpr double maxMilliseconds = 4294967.0;
// An index list holds three tuples of up to three ints per triangle, counted in 32 bits.
constexpr unsigned maxTriangles = INT32_MAX / 9;
// An embedded picture's pixels, and a compressed picture's bytes.
constexpr uint64_t maxPictureSize = 1ull << 28;

bool finite(float v) { return std::isfinite(v); }
bool finite(const aiVector3D& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
bool finite(const aiColor3D& c) { return finite(c.r) && finite(c.g) && finite(c.b); }
bool finite(const aiColor4D& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }
bool finite(const aiQuaternion& q) { return finite(q.w) && finite(q.x) && finite(q.y) && finite(q.z); }

// Covers all sixteen entries, the bottom row included, so one NaN or infinity anywhere fails the
// matrix.
bool finite(const aiMatrix4x4& m) {
    for (unsigned row = 0; row < 4; ++row) {
        for (unsigned col = 0; col < 4; ++col) {
            if (!finite(m[row][col])) return false;
        }
    }
    return true;
}

// A count of zero passes without reading the pointer, so an empty array may be null.
bool finite(const aiVector3D* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (!finite(values[i])) return false;
    }
    return true;
}

std::string quoted(const aiString& name) { return "'" + std::string(name.C_Str()) + "'"; }

// Keys must come with finite, ascending times inside the keyframe file's
// range, and finite values.
template <class Key>
bool keysGood(const Key* keys, unsigned count, double maxTicks) {
    if (count && !keys) return false;
    for (unsigned i = 0; i < count; ++i) {
        // Written as a negated <= because any comparison with NaN is false: a NaN time fails here,
        // while a plain > would let it through. Negative times pass as long as their size is
        // within the limit.
        if (!(std::abs(keys[i].mTime) <= maxTicks) || !finite(keys[i].mValue)) return false;
        // Equal neighbours are allowed: times 0, 5, 5 pass and 0, 5, 4 do not.
        if (i && keys[i].mTime < keys[i - 1].mTime) return false;
    }
    return true;
}

}  // namespace

// Returns false every time, so a check can record its message and leave in one statement.
bool SceneCheck::fail(const std::string& text) {
    error = text;
    return false;
}

bool SceneCheck::check(const aiScene& scene) {
    // A null list is fine while its count is zero. With a count above zero the loops below would
    // read through it.
    if ((scene.mNumMeshes && !scene.mMeshes) || (scene.mNumMaterials && !scene.mMaterials) ||
        (scene.mNumLights && !scene.mLights) || (scene.mNumCameras && !scene.mCameras) ||
        (scene.mNumAnimations && !scene.mAnimations) || (scene.mNumTextures && !scene.mTextures)) {
        return fail("a list of the scene is missing behind its count");
    }
    if (!checkTree(scene)) return false;
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        if (!scene.mMeshes[i]) return fail("mesh " + std::to_string(i) + " is missing");
        if (!checkMesh(scene, *scene.mMeshes[i])) return false;
    }
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        if (!scene.mMaterials[i] || !checkMaterial(*scene.mMaterials[i], i)) return false;
    }
    for (unsigned i = 0; i < scene.mNumLights; ++i) {
        if (!scene.mLights[i] || !checkLight(*scene.mLights[i])) return false;
    }
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        if (!scene.mCameras[i] || !checkCamera(*scene.mCameras[i])) return false;
    }
    for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
        if (!scene.mAnimations[i] || !checkAnimation(*scene.mAnimations[i])) return false;
    }
    for (unsigned i = 0; i < scene.mNumTextures; ++i) {
        if (!scene.mTextures[i] || !checkTexture(*scene.mTextures[i], i)) return false;
    }
    return true;
}

bool SceneCheck::checkTree(const aiScene& scene) {
    if (!scene.mRootNode) return fail("the scene has no root node");
    // Depth first without recursion, so a deep or looping file cannot exhaust the stack.
    std::set<const aiNode*> seen;
    // Each entry carries its depth, with the root at 0, because the list itself does not show how
    // far down a node lies.
    std::vector<std::pair<const aiNode*, unsigned>> pending{{scene.mRootNode, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Every pass either adds a new node to the set or returns, so a loop in the tree ends at
        // the first node met again.
        if (!seen.insert(node).second) return fail("node " + quoted(node->mName) + " is reached twice (a loop?)");
        // Both limits are inclusive: depth 256 and a count of 1048576 nodes still pass.
        if (depth > maxDepth) return fail("the node tree is deeper than " + std::to_string(maxDepth));
        if (seen.size() > maxNodes) return fail("more than " + std::to_string(maxNodes) + " nodes");
        // Must come before the children are pushed: it makes sure that the child list exists and
        // holds no null pointer, and the next pass reads each child without asking again.
        if (!checkNode(scene, *node)) return false;
        for (unsigned i = 0; i < node->mNumChildren; ++i) pending.push_back({node->mChildren[i], depth + 1});
    }
    return true;
}

bool SceneCheck::checkNode(const aiScene& scene, const aiNode& node) {
    const std::string what = "node " + quoted(node.mName);
    if (!finite(node.mTransformation)) return fail(what + " has a transform that is not finite");
    if ((node.mNumMeshes && !node.mMeshes) || (node.mNumChildren && !node.mChildren)) {
        return fail(what + " lacks a list behind its count");
    }
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        // Indices start at 0, so one equal to the count is already outside: with 3 meshes, 2 is
        // the last good one.
        if (node.mMeshes[i] >= scene.mNumMeshes) {
            return fail(what + " names mesh " + std::to_string(node.mMeshes[i]) + " of " +
                        std::to_string(scene.mNumMeshes));
        }
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        // The link up must agree with the link down, so that following mParent from a node leads
        // back along the path by which the tree reached it.
        if (!node.mChildren[i] || node.mChildren[i]->mParent != &node) {
            return fail(what + " has a missing or foreign child");
        }
    }
    return true;
}

bool SceneCheck::checkMesh(const aiScene& scene, const aiMesh& mesh) {
    const std::string what = "mesh " + quoted(mesh.mName);
    if (!mesh.mVertices && mesh.mNumVertices) return fail(what + " has no positions");
    if (!finite(mesh.mVertices, mesh.mNumVertices)) return fail(what + " has a position that is not finite");
    if (mesh.mNormals && !finite(mesh.mNormals, mesh.mNumVertices)) {
        return fail(what + " has a normal that is not finite");
    }
    // Only the first texture coordinate set is looked at, as it is the only one the converter
    // writes.
    if (mesh.mTextureCoords[0] && !finite(mesh.mTextureCoords[0], mesh.mNumVertices)) {
        return fail(what + " has a texture coordinate that is not finite");
    }
    // With no materials at all, every mesh fails here, since even index 0 is outside the list.
    if (mesh.mMaterialIndex >= scene.mNumMaterials) {
        return fail(what + " names material " + std::to_string(mesh.mMaterialIndex) + " of " +
                    std::to_string(scene.mNumMaterials));
    }
    // The limit is 238609294 faces. At nine ints each that makes 2147483646, just within a signed
    // 32-bit count.
    if (mesh.mNumFaces > maxTriangles) return fail(what + " has more faces than an object file holds");
    return checkFaces(mesh);
}

// Asks only that the indices exist and lie inside the vertex array. Faces with one, two or more
// than three indices pass, and the converter leaves their meshes out later.
bool SceneCheck::checkFaces(const aiMesh& mesh) {
    const std::string what = "mesh " + quoted(mesh.mName);
    if (mesh.mNumFaces && !mesh.mFaces) return fail(what + " lacks its faces");
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices && !face.mIndices) return fail(what + " lacks the indices of face " + std::to_string(f));
        for (unsigned i = 0; i < face.mNumIndices; ++i) {
            // In a mesh of 8 vertices index 7 passes and 8 is refused. The converter copies
            // indices without testing them again.
            if (face.mIndices[i] >= mesh.mNumVertices) {
                return fail(what + " face " + std::to_string(f) + " names vertex " + std::to_string(face.mIndices[i]) +
                            " of " + std::to_string(mesh.mNumVertices));
            }
        }
    }
    return true;
}

bool SceneCheck::checkMaterial(const aiMaterial& material, unsigned index) {
    aiColor4D colour;
    for (const char* key : {"$clr.diffuse", "$clr.ambient", "$clr.base"}) {
        // A colour the material does not have makes Get return something other than AI_SUCCESS,
        // and that is no fault.
        if (material.Get(key, 0, 0, colour) == AI_SUCCESS && !finite(colour)) {
            return fail("material " + std::to_string(index) + " has a colour that is not finite");
        }
    }
    return true;
}

bool SceneCheck::checkLight(const aiLight& light) {
    if (!finite(light.mColorDiffuse) || !finite(light.mPosition) || !finite(light.mDirection)) {
        return fail("light " + quoted(light.mName) + " has a number that is not finite");
    }
    return true;
}

bool SceneCheck::checkCamera(const aiCamera& camera) {
    if (!finite(camera.mPosition) || !finite(camera.mLookAt) || !finite(camera.mUp)) {
        return fail("camera " + quoted(camera.mName) + " has a number that is not finite");
    }
    // A view needs a direction, so a zero one is refused. A zero up vector passes, because the
    // converter's cameraFrame puts +y in its place.
    if (camera.mLookAt.SquareLength() == 0) return fail("camera " + quoted(camera.mName) + " looks nowhere");
    return true;
}

bool SceneCheck::checkAnimation(const aiAnimation& animation) {
    const std::string what = "animation " + quoted(animation.mName);
    // A rate of zero is accepted; only a negative or non-finite one is refused. This stands before
    // the clock is used, so its conversions start from finite numbers.
    if (!std::isfinite(animation.mDuration) || animation.mDuration < 0 || !std::isfinite(animation.mTicksPerSecond) ||
        animation.mTicksPerSecond < 0) {
        return fail(what + " has a bad duration or rate");
    }
    const AnimationSampler clock(&animation);
    // The file's key is the time in milliseconds times 1000: 4294967 gives 4294967000, which fits
    // in 32 unsigned bits, while 4294968 would give 4294968000 and pass the top value, 4294967295.
    if (clock.milliseconds(animation.mDuration) > maxMilliseconds) {
        return fail(what + " is longer than the keyframe file holds (71 minutes)");
    }
    if (animation.mNumChannels && !animation.mChannels) return fail(what + " lacks its channels");
    for (unsigned i = 0; i < animation.mNumChannels; ++i) {
        if (!animation.mChannels[i]) return fail(what + " lacks channel " + std::to_string(i));
        // The limit is turned into ticks once, so keys are compared in their own unit. They need a
        // test of their own, because nothing here compares a key's time with the animation's
        // duration.
        if (!checkChannel(*animation.mChannels[i], what, clock.ticksOfMilliseconds(maxMilliseconds))) return false;
    }
    return true;
}

bool SceneCheck::checkChannel(const aiNodeAnim& channel, const std::string& where, double maxTicks) {
    if (!keysGood(channel.mPositionKeys, channel.mNumPositionKeys, maxTicks) ||
        !keysGood(channel.mRotationKeys, channel.mNumRotationKeys, maxTicks) ||
        !keysGood(channel.mScalingKeys, channel.mNumScalingKeys, maxTicks)) {
        return fail(where + ": the keys of node " + quoted(channel.mNodeName) +
                    " are missing, not finite, out of order or beyond 71 minutes");
    }
    for (unsigned i = 0; i < channel.mNumRotationKeys; ++i) {
        const aiQuaternion& q = channel.mRotationKeys[i].mValue;
        // Compares the squared length, so it refuses quaternions shorter than about 1e-6, which
        // have no usable direction to normalise. A length other than 1 is no fault: (2, 0, 0, 0)
        // has the square 4 and passes.
        if (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z < 1e-12f) {
            return fail(where + ": node " + quoted(channel.mNodeName) + " has a zero rotation key");
        }
    }
    return true;
}

bool SceneCheck::checkTexture(const aiTexture& texture, unsigned index) {
    // A height of zero marks a compressed picture, whose width is its size in bytes. Otherwise the
    // size is in pixels, multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and look
    // empty. The limit of 2^28 admits 16384 by 16384 exactly.
    const uint64_t size = texture.mHeight ? uint64_t(texture.mWidth) * texture.mHeight : texture.mWidth;
    if (!texture.pcData || size == 0 || size > maxPictureSize) {
        return fail("embedded picture " + std::to_string(index) + " is empty, missing or too large");
    }
    return true;
}

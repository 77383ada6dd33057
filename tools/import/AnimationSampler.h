// AnimationSampler: the transforms of a model's nodes at any time of one of
// its animations, as assimp defines them: a channel's position and scale
// interpolated linearly, its rotation spherically, each held before its
// first key and after its last; a part a channel lacks keeps the node's own.
#pragma once

#include <assimp/scene.h>

#include <map>
#include <string>
#include <vector>

class AnimationSampler {
public:
    // animation may be none: every node then keeps its own transform.
    explicit AnimationSampler(const aiAnimation* animation);

    const aiAnimation* getAnimation() const { return animation; }
    const aiNodeAnim* channel(const aiNode& node) const;
    // True when the node or one of its ancestors has a channel.
    bool chainAnimated(const aiNode& node) const;

    aiMatrix4x4 local(const aiNode& node, double ticks) const;
    // Relative to the root node's parent.
    aiMatrix4x4 world(const aiNode& node, double ticks) const;
    void pose(const aiNode& node, double ticks, aiVector3D& scale, aiQuaternion& rotation,
              aiVector3D& position) const;

    // Ticks to milliseconds (assimp's default rate when the file gives none).
    double milliseconds(double ticks) const;
    double ticksOfMilliseconds(double ms) const;
    double durationTicks() const { return animation ? animation->mDuration : 0; }
    // The times of all of a channel's keys, ascending, each once.
    static std::vector<double> keyTicks(const aiNodeAnim& channel);

private:
    double ticksPerSecond() const;

    const aiAnimation* animation;
    std::map<std::string, const aiNodeAnim*> channels;
};

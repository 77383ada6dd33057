/*
 * Evaluates node transforms at a given time from an animation's keys. The constructor indexes
 * channels by node name; pose looks one up and replaces those parts of the node's own transform
 * that have keys. local builds a matrix from the pose, and world multiplies the local matrices up
 * the parent chain. The sampler keeps pointers into the animation, which must outlive it.
 */
#include "AnimationSampler.h"

#include <algorithm>

namespace {

// assimp's rate for files that give none.
constexpr double defaultTicksPerSecond = 25.0;

// The index of the last key at or before ticks; 0 before the first.
template <class Key>
unsigned keyBefore(const Key* keys, unsigned count, double ticks) {
    const Key* end = keys + count;
    // Needs keys in ascending time. With keys at 0, 10 and 20, ticks 10 finds the key at 20 and so
    // returns index 1; ticks 25 finds the end and returns 2.
    const Key* after = std::upper_bound(keys, end, ticks, [](double t, const Key& key) { return t < key.mTime; });
    return after == keys ? 0 : unsigned(after - keys - 1);
}

// Key time fraction between key i and i + 1; 0 at or past the last key.
template <class Key>
float fraction(const Key* keys, unsigned count, unsigned i, double ticks) {
    if (i + 1 >= count) return 0;
    const double span = keys[i + 1].mTime - keys[i].mTime;
    // Two keys at the same time would divide by zero; the earlier one is used instead.
    if (span <= 0) return 0;
    // The clamp matters before the first key, where the index is 0 and the quotient negative.
    // Between keys at 10 and 20, ticks 15 gives 0.5.
    return float(std::clamp((ticks - keys[i].mTime) / span, 0.0, 1.0));
}

aiVector3D vectorAt(const aiVectorKey* keys, unsigned count, double ticks) {
    const unsigned i = keyBefore(keys, count, ticks);
    const float f = fraction(keys, count, i, ticks);
    // Returning here also avoids reading keys[i + 1] when i is the last key. At least one key is
    // required.
    if (f == 0) return keys[i].mValue;
    return keys[i].mValue + f * (keys[i + 1].mValue - keys[i].mValue);
}

aiQuaternion rotationAt(const aiQuatKey* keys, unsigned count, double ticks) {
    const unsigned i = keyBefore(keys, count, ticks);
    const float f = fraction(keys, count, i, ticks);
    if (f == 0) return keys[i].mValue;
    aiQuaternion result;
    aiQuaternion::Interpolate(result, keys[i].mValue, keys[i + 1].mValue, f);
    return result.Normalize();
}

}  // namespace

AnimationSampler::AnimationSampler(const aiAnimation* animation) : animation(animation) {
    if (!animation) return;
    for (unsigned i = 0; i < animation->mNumChannels; ++i) {
        const aiNodeAnim* c = animation->mChannels[i];
        // emplace keeps the first channel if several name the same node.
        channels.emplace(c->mNodeName.C_Str(), c);
    }
}

const aiNodeAnim* AnimationSampler::channel(const aiNode& node) const {
    const auto found = channels.find(node.mName.C_Str());
    return found == channels.end() ? nullptr : found->second;
}

bool AnimationSampler::chainAnimated(const aiNode& node) const {
    for (const aiNode* n = &node; n; n = n->mParent) {
        if (channel(*n)) return true;
    }
    return false;
}

void AnimationSampler::pose(const aiNode& node, double ticks, aiVector3D& scale, aiQuaternion& rotation,
                            aiVector3D& position) const {
    // The node's own values come first, so a part without keys in the channel keeps them.
    node.mTransformation.Decompose(scale, rotation, position);
    const aiNodeAnim* c = channel(node);
    if (!c) return;
    if (c->mNumPositionKeys) position = vectorAt(c->mPositionKeys, c->mNumPositionKeys, ticks);
    if (c->mNumRotationKeys) rotation = rotationAt(c->mRotationKeys, c->mNumRotationKeys, ticks);
    if (c->mNumScalingKeys) scale = vectorAt(c->mScalingKeys, c->mNumScalingKeys, ticks);
}

aiMatrix4x4 AnimationSampler::local(const aiNode& node, double ticks) const {
    // A node without a channel returns its matrix untouched; splitting and rebuilding it would
    // lose any shear.
    if (!channel(node)) return node.mTransformation;
    aiVector3D scale;
    aiQuaternion rotation;
    aiVector3D position;
    pose(node, ticks, scale, rotation, position);
    return aiMatrix4x4(scale, rotation, position);
}

aiMatrix4x4 AnimationSampler::world(const aiNode& node, double ticks) const {
    aiMatrix4x4 result = local(node, ticks);
    // Each parent goes on the left, so the node's own transform applies to a point first and the
    // root's last.
    for (const aiNode* n = node.mParent; n; n = n->mParent) result = local(*n, ticks) * result;
    return result;
}

double AnimationSampler::ticksPerSecond() const {
    // A missing animation or a rate of zero or less falls back to the default, so the divisor in
    // milliseconds() is always positive. At 25 ticks per second, 50 ticks are 2000 ms.
    return animation && animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : defaultTicksPerSecond;
}

double AnimationSampler::milliseconds(double ticks) const { return ticks / ticksPerSecond() * 1000.0; }

double AnimationSampler::ticksOfMilliseconds(double ms) const { return ms / 1000.0 * ticksPerSecond(); }

std::vector<double> AnimationSampler::keyTicks(const aiNodeAnim& channel) {
    std::vector<double> ticks;
    for (unsigned i = 0; i < channel.mNumPositionKeys; ++i) ticks.push_back(channel.mPositionKeys[i].mTime);
    for (unsigned i = 0; i < channel.mNumRotationKeys; ++i) ticks.push_back(channel.mRotationKeys[i].mTime);
    for (unsigned i = 0; i < channel.mNumScalingKeys; ++i) ticks.push_back(channel.mScalingKeys[i].mTime);
    // unique removes only adjacent equals, so the sort must come first. Times that differ even
    // slightly both stay.
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return ticks;
}

/*
 * Samples the model's animation into keyframe tracks for nodes and cameras. Both kinds choose
 * their sample times, reserve room for that many keys, then turn each pose into a position and
 * three angles. Each triple is rewritten to lie nearest the one before it, so samples must be
 * taken in time order. A track joins the ObjectData only when complete.
 */
#include "KeyframeConverter.h"

#include "EngineMatrix.h"
#include "KeyAngles.h"
#include "ObjectConverter.h"

#include <cmath>

namespace {

bool unitScale(const aiVector3D& scale) {
    return std::abs(scale.x - 1) < 1e-3f && std::abs(scale.y - 1) < 1e-3f && std::abs(scale.z - 1) < 1e-3f;
}

}  // namespace

// The total runs over all tracks of this converter and counts samples before appendKey() merges
// any. Callers ask before computing poses, so an oversized animation fails early.
bool KeyframeConverter::reserve(size_t keys) {
    totalKeys += keys;
    if (totalKeys <= maxKeys) return true;
    error = "the animation needs more than " + std::to_string(maxKeys) + " keys";
    return false;
}

float KeyframeConverter::fileTime(double ticks) const {
    // Rounds to the nearest millisecond and lifts negative times to 0.
    return static_cast<float>(std::max(0.0, std::round(sampler.milliseconds(ticks))));
}

std::vector<double> KeyframeConverter::sampleTicks(const std::vector<double>& keyTicks) const {
    const double step = sampler.ticksOfMilliseconds(1000.0 / keysPerSecond);
    std::vector<double> ticks;
    for (size_t i = 0; i < keyTicks.size(); ++i) {
        if (i > 0) {
            const double gap = keyTicks[i] - keyTicks[i - 1];
            // Key times are checked to lie within the keyframe file's range, so this stays bounded.
            const double between = std::ceil(gap / step) - 1;
            // Spreads the extra samples evenly with no step longer than 1/30 second. A gap of 110
            // ms is 3.3 steps, so 3 samples go between, 27.5 ms apart. Equal key times give -1 and
            // add nothing.
            for (int k = 1; k <= int(between); ++k) ticks.push_back(keyTicks[i - 1] + gap * k / (between + 1));
        }
        ticks.push_back(keyTicks[i]);
    }
    return ticks;
}

// Keys that round to one millisecond are one key to the scene graph: the later stays.
void KeyframeConverter::appendKey(std::vector<KeyRecord>& keys, const KeyRecord& key) {
    if (!keys.empty() && keys.back().time == key.time) {
        keys.back() = key;
        return;
    }
    keys.push_back(key);
}

bool KeyframeConverter::addNodeTrack(const aiNode& node, int32_t nodeId, ObjectData& data) {
    const aiNodeAnim* channel = sampler.channel(node);
    if (!channel) return true;
    const std::vector<double> ticks = sampleTicks(AnimationSampler::keyTicks(*channel));
    if (!reserve(ticks.size())) return false;
    TrackRecord track{TrackRecord::Node, nodeId, {}};
    Vec3 previous;
    bool scaled = false;
    for (double t : ticks) {
        aiVector3D scale;
        aiQuaternion turn;
        aiVector3D position;
        sampler.pose(node, t, scale, turn, position);
        position *= positionScale;
        scaled = scaled || !unitScale(scale);
        const Vec3 rotation = KeyAngles::node(aiMatrix3x3(turn.Normalize().GetMatrix()));
        // The first key keeps its angles as solved; each later one follows its predecessor, so a
        // turn from 179 to -179 degrees is stored as 179 to 181.
        previous = track.keys.empty() ? rotation : KeyAngles::nearestNode(rotation, previous);
        appendKey(track.keys, {fileTime(t), {position.x, position.y, position.z}, previous});
    }
    if (scaled) leftOut.add("the scale of animated nodes", "node '" + std::string(node.mName.C_Str()) + "'");
    data.tracks.push_back(std::move(track));
    return true;
}

bool KeyframeConverter::addCameraTrack(const aiCamera& camera, const aiNode* node, int32_t cameraId,
                                       ObjectData& data) {
    std::vector<double> ticks{0};
    // Motion may come from any node above the camera, so the whole duration is sampled instead of
    // one channel's keys. Otherwise the single key at 0 stays.
    if (node && sampler.chainAnimated(*node)) ticks = sampleTicks({0, sampler.durationTicks()});
    if (!reserve(ticks.size())) return false;
    TrackRecord track{TrackRecord::Camera, cameraId, {}};
    const aiMatrix4x4 root = settings.rootTransform();
    const aiMatrix4x4 frame = ObjectConverter::cameraFrame(camera);
    Vec3 previous;
    for (double t : ticks) {
        // The scale in the chain still acts on the camera's position; rigid() then drops it from
        // the axes, as the angles need a pure rotation. A camera without a node uses the identity.
        const aiMatrix4x4 world = EngineMatrix::rigid(root * (node ? sampler.world(*node, t) : aiMatrix4x4()) * frame);
        const aiVector3D p = EngineMatrix::translation(world);
        const Vec3 rotation = KeyAngles::camera(aiMatrix3x3(world));
        previous = track.keys.empty() ? rotation : KeyAngles::nearestCamera(rotation, previous);
        appendKey(track.keys, {fileTime(t), {p.x, p.y, p.z}, previous});
    }
    data.tracks.push_back(std::move(track));
    return true;
}

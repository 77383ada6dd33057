/*
 * Keeps its own count of adds beside the base's map, and logs a line before disposing of the
 * animations.
 */
#include "resources/DataAnimationPool.h"

#include "core/Log.h"

DataAnimationPool::~DataAnimationPool() {
    Log() << "[Dispose animationPool]";
    disposeAll();
}

void DataAnimationPool::add(const std::string& name, std::unique_ptr<Animation> animation) {
    // Counts calls, not entries: adding one name twice gives 2.
    ++addCount;
    NamedPool<Animation>::add(name, std::move(animation));
}

std::string DataAnimationPool::toString() const {
    std::string text = "AnimationPool {\n";
    for (const auto& [name, animation] : elements) text += "    " + name + " = " + animation->toString();
    return text + "}\n";
}

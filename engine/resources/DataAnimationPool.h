// DataAnimationPool: the camera-path animations of the script's "animation"
// block, by alias. Counts its adds in a counter of its own.
#pragma once

#include "resources/NamedPool.h"
#include "scene/Animation.h"

class DataAnimationPool : public NamedPool<Animation> {
public:
    ~DataAnimationPool() override;

    // Takes ownership; counts every add, also one that replaces a name.
    void add(const std::string& name, std::unique_ptr<Animation> animation);

    int getSize() const override { return addCount; }
    std::string toString() const override;

private:
    int32_t addCount = 0;
};

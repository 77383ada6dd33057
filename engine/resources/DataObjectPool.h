// DataObjectPool: the 3D objects of the script's "objects" block, by alias.
// Its add counter is the base's size, which every add raises.
#pragma once

#include "resources/NamedPool.h"
#include "scene/Scene.h"

class DataObjectPool : public NamedPool<Scene> {
public:
    ~DataObjectPool() override;

    std::string toString() const override { return "DataObjectPool {\n}\n"; }
};

// DataObjectPool: the 3D objects of the script's "objects" block, by alias.
// The add counter lives in the base's size field.
#pragma once

#include "resources/NamedPool.h"
#include "scene/Scene.h"

class DataObjectPool : public NamedPool<Scene> {
public:
    ~DataObjectPool() override;

    // Takes ownership; counts every add, also one that replaces a name.
    void add(const std::string& name, std::unique_ptr<Scene> scene);

    std::string toString() const override { return "DataObjectPool {\n}\n"; }
};

// DataTexturePool: the textures of the script's "graphics" block by name,
// plus which name first registered each picture file, so a file named twice
// is loaded once.
#pragma once

#include "resources/NamedPool.h"
#include "resources/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataTexturePool : public NamedPool<Texture> {
public:
    ~DataTexturePool() override;

    // Takes ownership; counts every add, also one that replaces a name.
    void add(const std::string& name, std::unique_ptr<Texture> texture);
    Texture* getTexture(const std::string& name) const { return get(name); }
    bool hasFile(const std::string& fileName) const { return files.count(fileName) != 0; }
    // Every picture file the pool has loaded, in name order.
    std::vector<std::string> fileNames() const;

    int getSize() const override { return numTextures; }
    std::string toString() const override;

private:
    int32_t numTextures = 0;
    std::map<std::string, std::string> files;
};

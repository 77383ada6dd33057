// ShaderCache: shader instances by name, shared by effects and 3D objects.
// The production derives its own cache whose createInstances() builds and
// registers its instances once the shaders, textures and objects are loaded.
//
// One cache is the process-wide one (current()); whoever installs it keeps
// ownership of it.
#pragma once

#include "render/ShaderInstance.h"

#include <map>
#include <memory>
#include <string>

class ShaderCache {
public:
    ShaderCache() = default;
    virtual ~ShaderCache() = default;

    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

    // Registers nothing in the base.
    virtual void createInstances() {}

    ShaderInstance* find(const std::string& name) const;
    // The first instance registered under a name stays. Returns true when the
    // cache took ownership of instance; false when the name was taken, and the
    // instance remains the caller's.
    bool add(const std::string& name, ShaderInstance* instance);

    static ShaderCache* current() { return installed; }
    static void setCurrent(ShaderCache* cache) { installed = cache; }

private:
    std::map<std::string, std::unique_ptr<ShaderInstance>> instances;

    static inline ShaderCache* installed = nullptr;
};

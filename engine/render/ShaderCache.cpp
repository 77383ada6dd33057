/*
 * Keeps named shader instances in a map that owns them and hands out plain pointers.
 */
#include "render/ShaderCache.h"

ShaderInstance* ShaderCache::find(const std::string& name) const {
    auto found = instances.find(name);
    return found == instances.end() ? nullptr : found->second.get();
}

bool ShaderCache::add(const std::string& name, ShaderInstance* instance) {
    // Checked before the unique_ptr is made, so a refused instance is not deleted.
    if (instances.count(name) != 0) return false;
    instances.emplace(name, std::unique_ptr<ShaderInstance>(instance));
    return true;
}

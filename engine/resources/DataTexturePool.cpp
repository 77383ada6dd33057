/*
 * Registers textures under their names while noting their picture files, and sums memory and file
 * sizes for the dump.
 */
#include "resources/DataTexturePool.h"

#include "core/Log.h"

#include <sstream>

namespace {

// Scales by 1024 twice: 1572864 bytes give 1.5. The float is for display, so the dump prints the
// exact byte count beside it.
float toMegabytes(int64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f); }

}  // namespace

DataTexturePool::~DataTexturePool() {
    Log() << "[Dispose texturePool]";
    disposeAll();
    files.clear();
}

void DataTexturePool::add(const std::string& name, std::unique_ptr<Texture> texture) {
    ++numTextures;
    // The file name must be read before the move below empties the pointer. A file added again
    // under another name keeps one entry, holding the later name.
    files[texture->getFileName()] = name;
    NamedPool<Texture>::add(name, std::move(texture));
}

std::vector<std::string> DataTexturePool::fileNames() const {
    std::vector<std::string> names;
    for (const auto& [file, alias] : files) names.push_back(file);
    return names;
}

std::string DataTexturePool::toString() const {
    int64_t memoryBytes = 0;
    int64_t pictureBytes = 0;
    for (const auto& [name, texture] : elements) {
        memoryBytes += texture->memorySize();
        pictureBytes += texture->getPictureBytes();
    }
    std::ostringstream out;
    out << "DataTexturePool {\n";
    out << "    total memory size : " << toMegabytes(memoryBytes) << " MB - " << memoryBytes << " bytes\n";
    out << "    total file size : " << toMegabytes(pictureBytes) << " mb - " << pictureBytes << " bytes\n";
    out << "    numTextures = " << numTextures << "\n";
    for (const auto& [name, texture] : elements) out << "    " << name << " = " << texture->toString();
    out << "}\n";
    return out.str();
}

// ModelReader: reads a model file with assimp, triangulated, with normals
// made where the model has none, meshes split by primitive kind (so lines and
// points stand apart from the triangles) and assimp's own structure check.
// A file that assimp could only read by dropping faces with indices out of
// range is refused.
#pragma once

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <string>

class ModelReader {
public:
    ModelReader();

    // The scene, owned by the reader, or none with getError() saying why.
    const aiScene* read(const std::string& path);
    const std::string& getError() const { return error; }

private:
    Assimp::Importer importer;
    std::string error;
};

/*
 * Turns a path into an assimp scene or a null pointer with an error text, refusing the scene when
 * the import's warnings report dropped data.
 */
#include "ModelReader.h"

#include "AssimpWarnings.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include <sys/stat.h>

namespace {

constexpr unsigned steps = aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_SortByPType |
                           aiProcess_ValidateDataStructure;

}  // namespace

ModelReader::ModelReader() {
    // A file with bones but no meshes stays without meshes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
}

const aiScene* ModelReader::read(const std::string& path) {
    struct stat status;
    // stat follows symbolic links, so a link to a regular file passes and a directory does not.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "no such file";
        return nullptr;
    }
    AssimpWarnings warnings;
    const aiScene* scene = importer.ReadFile(path, steps);
    if (!scene) {
        error = importer.GetErrorString();
        return nullptr;
    }
    const std::string dropped = warnings.droppedData();
    if (dropped.empty()) return scene;
    // assimp's lines start "Warn,  T0: ".
    const size_t text = dropped.find(": ");
    // From "Warn,  T0: x" only "x" is kept, as + 2 skips the colon and the space.
    error = "the file is broken: " + (text == std::string::npos ? dropped : dropped.substr(text + 2));
    importer.FreeScene();
    return nullptr;
}

// MaterialConverter: a model's materials as the object file's texture and
// material records: the diffuse colour, the ambient colour and the diffuse
// (or base colour) texture. Pictures embedded in the model become PNG files
// named after the object; a picture the model names outside itself keeps its
// file name without folders, the name the engine looks it up by.
//
// Material record i has the id i + 1, so a mesh's material is its material
// index + 1.
#pragma once

#include "ImportSettings.h"
#include "LeftOut.h"
#include "PictureFile.h"

#include "scene/ObjectData.h"

#include <assimp/scene.h>

#include <map>
#include <string>
#include <vector>

class MaterialConverter {
public:
    MaterialConverter(const aiScene& scene, const ImportSettings& settings, LeftOut& leftOut)
        : scene(scene), settings(settings), leftOut(leftOut) {}

    // False with getError() when an embedded picture cannot be converted.
    bool convert(ObjectData& data);
    const std::vector<PictureFile>& getPictures() const { return pictures; }
    // Pictures that the model names but does not hold: they must go with the object.
    const std::vector<std::string>& getOutsidePictures() const { return outsidePictures; }
    const std::string& getError() const { return error; }

    static int32_t materialId(unsigned materialIndex) { return int32_t(materialIndex) + 1; }
    // A name made of letters, digits, '.', '_' and '-' only, so that it
    // stays one file in the output folder.
    static std::string safeFileName(const std::string& name);

private:
    MaterialRecord material(const aiMaterial& source, unsigned index);
    // The texture record id for the material's diffuse picture, or -1.
    bool textureOf(const aiMaterial& source, ObjectData& data, int32_t& textureId);
    bool embeddedFile(const aiTexture& texture, const std::string& reference, std::string& file);
    void noteExtras(const aiMaterial& source, const std::string& name);

    const aiScene& scene;
    const ImportSettings& settings;
    LeftOut& leftOut;
    std::map<std::string, int32_t> textureIds;  // by file
    std::map<const aiTexture*, std::string> embeddedFiles;
    std::vector<PictureFile> pictures;
    std::vector<std::string> outsidePictures;
    std::string error;
};

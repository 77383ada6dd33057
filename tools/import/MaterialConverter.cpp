/*
 * Converts each material into a record and gives each picture file one texture record, however
 * many materials use it. For every material the colours are read first, then the picture is
 * resolved: embedded ones are turned into PNG bytes and kept for the caller to write, others are
 * only noted by name. Lookup tables by file and by embedded texture keep shared pictures from
 * being converted or listed twice. An embedded picture that cannot be converted ends the whole
 * conversion.
 */
#include "MaterialConverter.h"

#include "EmbeddedPicture.h"

#include <assimp/material.h>

#include <algorithm>

namespace {

// Get leaves the value untouched when the key is missing, so the fallback comes through.
std::array<float, 4> colour(const aiMaterial& material, const char* key, const aiColor4D& fallback) {
    aiColor4D value = fallback;
    material.Get(key, 0, 0, value);
    return {value.r, value.g, value.b, value.a};
}

bool has(const aiMaterial& material, const char* key) {
    aiColor4D value;
    return material.Get(key, 0, 0, value) == AI_SUCCESS;
}

// The part of a path after its last folder separator, either kind.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last extension goes: "wood.old.png" gives "wood.old". A leading dot does not count, so
// ".png" stays whole and the stem is never empty for a non-empty name.
std::string stemOf(const std::string& file) {
    const size_t dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

// Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores. "my hull#2" becomes
// "my_hull_2", and ".." becomes "_..". Different names can end up equal, which is why
// embeddedFile() compares names after this step.
std::string MaterialConverter::safeFileName(const std::string& name) {
    std::string result;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        result += plain ? c : '_';
    }
    // Never "." or ".." or a hidden file.
    if (result.empty() || result[0] == '.') result = "_" + result;
    return result;
}

bool MaterialConverter::convert(ObjectData& data) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        // Records must be added for every material in scene order, or the ids from materialId()
        // would no longer match the meshes' material indices.
        MaterialRecord record = material(*scene.mMaterials[i], i);
        if (!textureOf(*scene.mMaterials[i], data, record.textureId)) return false;
        data.materials.push_back(record);
    }
    return true;
}

MaterialRecord MaterialConverter::material(const aiMaterial& source, unsigned index) {
    MaterialRecord record;
    record.id = materialId(index);
    aiString name;
    source.Get(AI_MATKEY_NAME, name);
    record.name = name.length ? name.C_Str() : "material" + std::to_string(index);
    // assimp's own default grey when the model gives no colour.
    const aiColor4D grey(0.6f, 0.6f, 0.6f, 1);
    // A diffuse colour wins over a base colour, and grey is used when the model has neither.
    record.diffuse = has(source, "$clr.diffuse") ? colour(source, "$clr.diffuse", grey)
                                                 : colour(source, "$clr.base", grey);
    // Without an ambient colour the surface takes a fifth of its diffuse colour in shadow.
    const aiColor4D shadow(record.diffuse[0] * 0.2f, record.diffuse[1] * 0.2f, record.diffuse[2] * 0.2f, 1);
    record.ambient = colour(source, "$clr.ambient", shadow);
    noteExtras(source, record.name);
    return record;
}

void MaterialConverter::noteExtras(const aiMaterial& source, const std::string& name) {
    bool extra = false;
    for (int type = aiTextureType_NONE + 1; type <= AI_TEXTURE_TYPE_MAX; ++type) {
        if (type == aiTextureType_DIFFUSE || type == aiTextureType_BASE_COLOR) continue;
        extra = extra || source.GetTextureCount(aiTextureType(type)) > 0;
    }
    float factor = 0;
    // The mere presence of a metallic factor counts, even when it is 0.
    extra = extra || source.Get(AI_MATKEY_METALLIC_FACTOR, factor) == AI_SUCCESS;
    extra = extra || source.GetTextureCount(aiTextureType_DIFFUSE) > 1;
    // One entry per material, however many extras it has.
    if (extra) leftOut.add("maps and PBR values beyond the diffuse colour and texture", "material '" + name + "'");
}

bool MaterialConverter::textureOf(const aiMaterial& source, ObjectData& data, int32_t& textureId) {
    textureId = -1;
    aiString path;
    // The base colour picture is tried only when there is no diffuse one.
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS &&
        source.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS) {
        return true;
    }
    std::string file;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str())) {
        if (!embeddedFile(*embedded, path.C_Str(), file)) return false;
    } else {
        file = baseName(path.C_Str());
        // A path that ends in a separator has no file name; the material then stays without a
        // texture, which is no error.
        if (file.empty()) return true;
        if (std::find(outsidePictures.begin(), outsidePictures.end(), file) == outsidePictures.end()) {
            outsidePictures.push_back(file);
        }
    }
    // The size is taken before the insertion, so ids run 1, 2, 3 in order of first use. A file
    // already known keeps its id and adds no record.
    const auto [entry, added] = textureIds.try_emplace(file, int32_t(textureIds.size()) + 1);
    if (added) data.textures.push_back({entry->second, stemOf(file), file});
    textureId = entry->second;
    return true;
}

bool MaterialConverter::embeddedFile(const aiTexture& texture, const std::string& reference, std::string& file) {
    // Keyed by the texture's address, so materials that share an embedded picture share one PNG.
    if (const auto known = embeddedFiles.find(&texture); known != embeddedFiles.end()) {
        file = known->second;
        return true;
    }
    // "*3" names the fourth embedded picture; a file name is kept without its folders.
    const std::string own = texture.mFilename.length ? stemOf(baseName(texture.mFilename.C_Str())) : "";
    // The picture's own name comes first, then the reference. With the prefix "ship", a nameless
    // "*3" becomes "ship_picture3.png".
    const std::string label = !own.empty() ? own : reference[0] == '*' ? "picture" + reference.substr(1) : stemOf(baseName(reference));
    file = safeFileName(settings.pictureStem + "_" + label) + ".png";
    // Two pictures with one name get numbered apart.
    for (int n = 2; std::any_of(pictures.begin(), pictures.end(), [&](const PictureFile& p) { return p.name == file; });
         ++n) {
        file = safeFileName(settings.pictureStem + "_" + label + "_" + std::to_string(n)) + ".png";
    }
    PictureFile picture{file, {}};
    std::string why;
    if (!EmbeddedPicture::toPng(texture, picture.png, why)) {
        error = "embedded picture '" + reference + "': " + why;
        return false;
    }
    // Registered only after a successful conversion, so the list holds no picture without its
    // bytes.
    pictures.push_back(std::move(picture));
    embeddedFiles[&texture] = file;
    return true;
}

/*
 * Drives one import from the parsed command line to the written files. The model is read, checked
 * and, if asked, listed; then convert() gathers pictures, camera path, keyframes and object as
 * bytes in an ImportOutput, and import() writes them only when the whole conversion has succeeded.
 * A failing step logs its reason through fail(), and the caller just passes the failure on. What
 * the object file cannot hold collects in a LeftOut that the summary prints.
 */
#include "ImportCommand.h"

#include "CameraPathConverter.h"
#include "ImportOutput.h"
#include "ImportSettings.h"
#include "LeftOut.h"
#include "MaterialConverter.h"
#include "ModelReader.h"
#include "ObjectConverter.h"
#include "SceneCheck.h"
#include "SceneListing.h"

#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"

#include <filesystem>

namespace {

// Takes the writer function as a parameter, so the object and its keyframes are serialised from
// the same ObjectData by one path.
std::vector<uint8_t> bytesOf(const ObjectData& data, void (*append)(const ObjectData&, FileBuffer&)) {
    FileBuffer buffer("memory");
    append(data, buffer);
    return buffer.getBytes();
}

size_t triangleCount(const ObjectData& data) {
    size_t triangles = 0;
    for (const MeshRecord& mesh : data.meshes) {
        // The index list holds one index per attribute for each corner: position, then normal and
        // texture coordinate if the mesh has them. With both, a tuple is 3 long, so 36 indices are
        // 12 corners or 4 triangles.
        const size_t tuple = 1 + !mesh.normals.empty() + !mesh.texcoords.empty();
        triangles += mesh.indices.size() / tuple / 3;
    }
    return triangles;
}

size_t nodeCount(const ObjectData& data, int type) {
    size_t count = 0;
    for (const NodeRecord& node : data.nodes) count += node.type == type;
    return count;
}

}  // namespace

int ImportCommand::run(const std::vector<std::string>& args) {
    ImportOptions options;
    std::string problem;
    if (!ImportOptions::parse(args, options, problem)) {
        Log(Log::Error) << "halvane-import: " << problem;
        Log::text(ImportOptions::usage(), Log::Error);
        return 2;
    }
    if (options.help) {
        Log::text(ImportOptions::usage());
        return 0;
    }
    return ImportCommand(options).import();
}

ImportSettings ImportCommand::settings() const {
    ImportSettings result;
    result.scale = options.scale;
    result.zUp = options.zUp;
    // An object path "out/my ship.obj" gives the stem "my ship" and so the prefix "my_ship" for
    // picture names.
    result.pictureStem = MaterialConverter::safeFileName(std::filesystem::path(options.objectPath).stem().string());
    return result;
}

int ImportCommand::fail(const std::string& why) const {
    Log(Log::Error) << "halvane-import: " << options.modelPath << ": " << why;
    return 1;
}

int ImportCommand::import() {
    ModelReader reader;
    const aiScene* scene = reader.read(options.modelPath);
    if (!scene) return fail("cannot read the model: " + reader.getError());
    SceneCheck check;
    if (!check.check(*scene)) return fail("refused: " + check.getError() + "; nothing written");
    if (options.list) Log::text(SceneListing::text(*scene));
    // Parsing lets an empty object path through only together with --list, so the work is done
    // here.
    if (options.objectPath.empty()) return 0;

    ImportOutput output;
    LeftOut leftOut;
    // convert() has already logged why it failed; a second message here would repeat it.
    if (!convert(*scene, output, leftOut)) return 1;
    std::string error;
    if (!output.write(error)) return fail(error);
    for (const std::string& path : output.paths()) Log() << "Wrote " << path;
    return 0;
}

bool ImportCommand::convert(const aiScene& scene, ImportOutput& output, LeftOut& leftOut) {
    const std::filesystem::path object(options.objectPath);
    const ImportSettings placing = settings();
    ObjectData data;
    ObjectConverter converter(scene, placing, leftOut);
    if (!converter.convert(data)) {
        fail("refused: " + converter.getError() + "; nothing written");
        return false;
    }
    // Copied into the member because the converter ends with this function while summarise() still
    // needs the names.
    outsidePictures = converter.getOutsidePictures();
    for (const PictureFile& picture : converter.getPictures()) {
        // Pictures go into the object's own folder: "ship_hull.png" for "out/ship.obj" becomes
        // "out/ship_hull.png".
        output.add((object.parent_path() / picture.name).string(), picture.png);
    }
    if (!options.cameraPath.empty() && !addCameraPath(scene, output)) return false;
    const std::string keyframes = options.objectPath + ".kf";
    if (data.tracks.empty()) {
        output.removeAfterwards(keyframes);
    } else {
        output.add(keyframes, bytesOf(data, &ObjectFileWriter::appendKeyframes));
    }
    // Files are written in the order added, so the object comes last and is not replaced if a
    // picture, camera path or keyframe file fails first.
    output.add(options.objectPath, bytesOf(data, &ObjectFileWriter::appendObject));
    summarise(data, leftOut);
    return true;
}

bool ImportCommand::addCameraPath(const aiScene& scene, ImportOutput& output) {
    const ImportSettings placing = settings();
    CameraPathConverter converter(scene, placing);
    Animation path;
    if (!converter.convert(options.camera, path)) {
        fail(converter.getError() + "; nothing written");
        return false;
    }
    output.add(options.cameraPath, path.fileText(9));
    return true;
}

// Runs at the end of convert(), before anything is written, so these lines appear even if a write
// then fails. Cameras are nodes too but are counted apart from the empty and mesh nodes.
void ImportCommand::summarise(const ObjectData& data, const LeftOut& leftOut) const {
    Log() << options.modelPath << ": " << data.meshes.size() << " meshes, " << triangleCount(data) << " triangles, "
          << data.materials.size() << " materials, " << nodeCount(data, NodeRecord::Empty) +
                 nodeCount(data, NodeRecord::Mesh) << " nodes, " << nodeCount(data, NodeRecord::Camera)
          << " cameras, " << data.lights.size() << " lights, " << data.tracks.size() << " animated tracks";
    for (const std::string& line : leftOut.lines()) Log() << line;
    for (const std::string& picture : outsidePictures) {
        Log() << "Picture '" << picture << "' is not inside the model: put it with the production's pictures";
    }
}

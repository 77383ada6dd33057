/*
 * Reads object and keyframe files front to back into ObjectData records. parseObject() checks the
 * version and then runs readRecords() once per section, which reads a count and calls the matching
 * read method for each record. Those methods only return false when the data runs out; their
 * caller adds the place and turns it into an error message through truncated(). The order of the
 * reads is the file layout itself, and ObjectFileWriter has to write the same order.
 */
#include "scene/ObjectFileParser.h"

#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "scene/Matrix4.h"

#include <bit>
#include <cstring>

namespace {

constexpr int32_t ObjectVersion = 1;

// Checked before allocating: can the rest of the buffer hold this many bytes?
bool fits(const FileBuffer& buffer, uint64_t bytes) {
    return bytes <= buffer.remaining();
}

// Reads count 32-bit values whose bytes were checked to be there. The file's
// little-endian bytes are the host's values, so the array is copied at once.
template <class T>
void readArray(FileBuffer& buffer, std::vector<T>& values, uint64_t count) {
    // The raw copy is right only for 4-byte elements on a little-endian host, so any other build
    // is stopped here.
    static_assert(sizeof(T) == 4 && std::endian::native == std::endian::little);
    values.resize(count);
    if (count == 0) return;  // an empty vector's data() may be null, which memcpy must not get
    std::memcpy(values.data(), buffer.bytes().data() + buffer.getPosition(), count * 4);
    // The copy bypasses the buffer's own read functions, so the position has to be moved on by
    // hand or the next read would see the same bytes again.
    buffer.setPosition(buffer.getPosition() + static_cast<uint32_t>(count * 4));
}

Vec3 readVec3(FileBuffer& buffer) {
    Vec3 v;
    v.x = buffer.readFloat();
    v.y = buffer.readFloat();
    v.z = buffer.readFloat();
    return v;
}

void readColour(FileBuffer& buffer, std::array<float, 4>& colour) {
    for (float& value : colour) value = buffer.readFloat();
}

std::string countLine(const char* label, uint32_t count, int32_t offset) {
    return std::string(label) + "count = " + std::to_string(count) + ", offset = " + std::to_string(offset);
}

}  // namespace

void ObjectFileParser::log(const std::string& line) const {
    if (verbose) Log() << line;
}

// Returns false so that a caller can report and leave in one statement. kind is set at the start
// of each parse, so the message names the right sort of file.
bool ObjectFileParser::truncated(const std::string& where) {
    error = kind + " '" + path + "' is truncated or inconsistent: " + where + " runs past the end of the file";
    return false;
}

template <class Record>
bool ObjectFileParser::readRecords(FileBuffer& buffer, const char* countLabel, const char* what,
                                   std::vector<Record>& records, bool (ObjectFileParser::*read)(FileBuffer&, Record&)) {
    // A negative count becomes a huge unsigned one, for example -1 becomes 4294967295. Nothing is
    // reserved from it; the loop grows the vector record by record until the data ends.
    const uint32_t count = static_cast<uint32_t>(buffer.readInt());
    log(countLabel + std::to_string(count));
    if (buffer.hasOverrun()) return truncated(std::string("the number of ") + what + " records");
    // Each record reads at least one int or fails, so a bogus count ends at the end of the data.
    for (uint32_t i = 0; i < count; ++i) {
        // The record is added before it is read, so after a failure the vector ends with a partly
        // filled one. The contents of data are meaningful only when parsing succeeds.
        if (!(this->*read)(buffer, records.emplace_back())) {
            return truncated(what + std::string(" record ") + std::to_string(i));
        }
    }
    return true;
}

bool ObjectFileParser::parseObject(FileBuffer& buffer, ObjectData& data) {
    kind = "Object";
    const int32_t version = buffer.readInt();
    log("File version : " + std::to_string(version));
    // Tested before the version is compared, so a file too short to hold a version is reported as
    // truncated rather than as having the wrong version.
    if (buffer.hasOverrun()) return truncated("the version");
    if (version != ObjectVersion) {
        error = "Invalid object version in file '" + path + "', File version states version " +
                std::to_string(version) + ". Expected version " + std::to_string(ObjectVersion) + ".";
        return false;
    }

    // The sections follow each other without markers, so this order is fixed. The && chain stops
    // at the first failure, which keeps that section's message and avoids reading later sections
    // from a wrong position.
    const bool ok =
        readRecords(buffer, "Number of meshes : ", "mesh", data.meshes, &ObjectFileParser::readMesh) &&
        readRecords(buffer, "Number of textures ", "texture", data.textures, &ObjectFileParser::readTexture) &&
        readRecords(buffer, "Number of materials ", "material", data.materials, &ObjectFileParser::readMaterial) &&
        readRecords(buffer, "Number of lights ", "light", data.lights, &ObjectFileParser::readLight);
    if (!ok) return false;
    log("--- Scene Tree ---");
    return readRecords(buffer, "Number of nodes ", "node", data.nodes, &ObjectFileParser::readNode);
}

bool ObjectFileParser::readMesh(FileBuffer& buffer, MeshRecord& mesh) {
    mesh.id = buffer.readInt();
    log("Mesh id : '" + std::to_string(mesh.id) + "'");
    mesh.name = buffer.readCString();
    log("Mesh name : '" + mesh.name + "'");

    const uint32_t vertexCount = static_cast<uint32_t>(buffer.readInt());
    mesh.vertexOffset = buffer.readInt();
    const uint32_t normalCount = static_cast<uint32_t>(buffer.readInt());
    mesh.normalOffset = buffer.readInt();
    const uint32_t texcoordCount = static_cast<uint32_t>(buffer.readInt());
    mesh.texcoordOffset = buffer.readInt();
    const uint32_t indexCount = static_cast<uint32_t>(buffer.readInt());
    log(countLine("Vertex    : ", vertexCount, mesh.vertexOffset));
    log(countLine("Normal    : ", normalCount, mesh.normalOffset));
    log(countLine("Texcoord0 : ", texcoordCount, mesh.texcoordOffset));
    log("IndexList : count = " + std::to_string(indexCount));

    // Each present attribute adds one index to a tuple, whatever its offset. Positions and texture
    // coordinates alone give a stride of 2, so 12 indices are logged as 6 polygon indices. The
    // value serves only the log; the indices are stored as they come.
    const uint32_t stride = (vertexCount > 0) + (normalCount > 0) + (texcoordCount > 0);
    log("Index stride : " + std::to_string(stride));
    log("Polygon indices : " + std::to_string(stride > 0 ? indexCount / stride : 0));

    mesh.boundsMin = readVec3(buffer);
    mesh.boundsMax = readVec3(buffer);

    // Summed in 64 bits, because 32 would wrap: 2147483648 vertices need 25769803776 bytes, which
    // would wrap to 0 and pass the check. Even with all four counts at their maximum the sum stays
    // far below the 64-bit limit.
    const uint64_t bytes =
        (uint64_t(vertexCount) * 3 + uint64_t(normalCount) * 3 + uint64_t(texcoordCount) * 2 + uint64_t(indexCount)) *
        4;
    // This one check covers all four arrays below, which readArray() copies without testing again.
    // It must come before them, since they allocate according to the counts.
    if (buffer.hasOverrun() || !fits(buffer, bytes)) return false;

    readArray(buffer, mesh.positions, uint64_t(vertexCount) * 3);
    readArray(buffer, mesh.normals, uint64_t(normalCount) * 3);
    readArray(buffer, mesh.texcoords, uint64_t(texcoordCount) * 2);
    readArray(buffer, mesh.indices, indexCount);
    return true;
}

bool ObjectFileParser::readTexture(FileBuffer& buffer, TextureRecord& texture) {
    texture.id = buffer.readInt();
    texture.name = buffer.readCString();
    texture.file = buffer.readCString();
    log("Texture " + std::to_string(texture.id) + " : " + texture.name + " : " + texture.file);
    // One test after the last field is enough to reject a record that was cut off anywhere inside
    // it.
    return !buffer.hasOverrun();
}

bool ObjectFileParser::readMaterial(FileBuffer& buffer, MaterialRecord& material) {
    material.id = buffer.readInt();
    material.name = buffer.readCString();
    readColour(buffer, material.ambient);
    readColour(buffer, material.diffuse);
    material.textureId = buffer.readInt();
    return !buffer.hasOverrun();
}

bool ObjectFileParser::readLight(FileBuffer& buffer, LightRecord& light) {
    light.id = buffer.readInt();
    light.type = buffer.readInt();
    light.colour = readVec3(buffer);
    return !buffer.hasOverrun();
}

void ObjectFileParser::readMatrix(FileBuffer& buffer, NodeRecord& node) {
    // The 16 floats are kept in file order. node.type must already be set, as the logging below
    // depends on it.
    for (float& value : node.matrix) value = buffer.readFloat();
    if (!verbose) return;
    if (node.type == NodeRecord::Empty || node.type == NodeRecord::Mesh) Log() << "-> Matrix : ";
    Log::text(Matrix4(node.matrix.data()).dump());
}

bool ObjectFileParser::readNode(FileBuffer& buffer, NodeRecord& node) {
    node.id = buffer.readInt();
    node.type = buffer.readInt();
    log("-> Node id : " + std::to_string(node.id));
    log("-> Node type : " + std::to_string(node.type));
    // The type decides which fields follow. An empty node has a parent, a name and a matrix; a
    // mesh node adds a reference before them and a material id after them. Camera and light nodes
    // store the same fields as a mesh node, though the reference and parent are logged only for
    // the first two types.
    switch (node.type) {
        case NodeRecord::Empty:
        case NodeRecord::Mesh:
            if (node.type == NodeRecord::Mesh) {
                node.reference = buffer.readInt();
                log("-> Node type ref : " + std::to_string(node.reference));
            }
            node.parentId = buffer.readInt();
            log("-> Node parent : " + std::to_string(node.parentId));
            node.name = buffer.readCString();
            log("-> Node name : " + node.name);
            readMatrix(buffer, node);
            if (node.type == NodeRecord::Mesh) node.materialId = buffer.readInt();
            break;
        case NodeRecord::Camera:
        case NodeRecord::Light:
            if (node.type == NodeRecord::Light) log("Light");
            node.reference = buffer.readInt();
            node.parentId = buffer.readInt();
            node.name = buffer.readCString();
            readMatrix(buffer, node);
            node.materialId = buffer.readInt();
            break;
        // A node of another type consists of just its id and type, so the next record starts right
        // after them. It is kept in the data, and ObjectFile::buildNode() ignores it.
        default:
            break;
    }
    return !buffer.hasOverrun();
}

bool ObjectFileParser::parseKeyframes(FileBuffer& buffer, ObjectData& data) {
    kind = "Keyframe file";
    // The leading int is stored without being checked, so that the writer can put it back
    // unchanged.
    data.keyframeHeader = buffer.readInt();
    const uint32_t trackCount = static_cast<uint32_t>(buffer.readInt());
    if (buffer.hasOverrun()) return truncated("the header");
    for (uint32_t i = 0; i < trackCount; ++i) {
        if (!readTrack(buffer, data.tracks.emplace_back())) return truncated("track " + std::to_string(i));
    }
    return true;
}

bool ObjectFileParser::readTrack(FileBuffer& buffer, TrackRecord& track) {
    const uint32_t keyCount = static_cast<uint32_t>(buffer.readInt());
    track.kind = buffer.readInt();
    track.targetId = buffer.readInt();
    // Per key: a time, three position floats and three angles.
    if (buffer.hasOverrun() || !fits(buffer, uint64_t(keyCount) * 7 * 4)) return false;

    // The values are stored by column rather than by key: all times, all positions, then all x,
    // all y and all z angles. Two keys take 14 floats, or 56 bytes, in the order t0 t1, p0 p1, x0
    // x1, y0 y1, z0 z1. Joining these loops into one would mix the columns up.
    track.keys.resize(keyCount);
    for (KeyRecord& key : track.keys) key.time = buffer.readFloat();
    for (KeyRecord& key : track.keys) key.position = readVec3(buffer);
    for (KeyRecord& key : track.keys) key.rotation.x = buffer.readFloat();
    for (KeyRecord& key : track.keys) key.rotation.y = buffer.readFloat();
    for (KeyRecord& key : track.keys) key.rotation.z = buffer.readFloat();
    return true;
}

/*
 * Writes ObjectData in the layout that ObjectFileParser reads. save() first checks the records,
 * then has the append functions fill a FileBuffer with the object and, if there are tracks, a
 * second one with the ".kf" companion. The append functions do no checking of their own and must
 * keep the parser's field order, so a change of layout has to be made on both sides. fitBounds()
 * stands apart: save() does not call it, so the bounds are written as the caller left them.
 */
#include "scene/ObjectFileWriter.h"

#include "resources/FileBuffer.h"

#include <algorithm>
#include <cstdio>

namespace {

void appendVec3(FileBuffer& out, const Vec3& v) {
    out.appendFloat(v.x);
    out.appendFloat(v.y);
    out.appendFloat(v.z);
}

void appendCString(FileBuffer& out, const std::string& text) {
    out.appendString(text);
    // The zero byte is what ends a string in the file, as no length is stored. This is why
    // checkName() refuses names that contain one.
    out.appendByte(0);
}

void appendFloats(FileBuffer& out, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) out.appendFloat(values[i]);
}

int32_t elementCount(const std::vector<float>& values, size_t components) {
    // The division rounds down, so floats that do not fill an element are not counted: 7 position
    // floats make 2 vertices.
    return static_cast<int32_t>(values.size() / components);
}

void appendMesh(FileBuffer& out, const MeshRecord& mesh) {
    out.appendInt(mesh.id);
    appendCString(out, mesh.name);
    // Each count is followed by that attribute's offset. The counts are in elements, while the
    // index count below is in single indices, not tuples.
    out.appendInt(elementCount(mesh.positions, 3));
    out.appendInt(mesh.vertexOffset);
    out.appendInt(elementCount(mesh.normals, 3));
    out.appendInt(mesh.normalOffset);
    out.appendInt(elementCount(mesh.texcoords, 2));
    out.appendInt(mesh.texcoordOffset);
    out.appendInt(static_cast<int32_t>(mesh.indices.size()));
    appendVec3(out, mesh.boundsMin);
    appendVec3(out, mesh.boundsMax);
    // Whole elements only, so the counts above describe exactly what follows.
    appendFloats(out, mesh.positions.data(), size_t(elementCount(mesh.positions, 3)) * 3);
    appendFloats(out, mesh.normals.data(), size_t(elementCount(mesh.normals, 3)) * 3);
    appendFloats(out, mesh.texcoords.data(), size_t(elementCount(mesh.texcoords, 2)) * 2);
    for (int32_t index : mesh.indices) out.appendInt(index);
}

void appendNode(FileBuffer& out, const NodeRecord& node) {
    out.appendInt(node.id);
    out.appendInt(node.type);
    // For an unknown type the parser reads only the id and type, so writing more would shift every
    // record after it.
    if (node.type < NodeRecord::Empty || node.type > NodeRecord::Light) return;
    // Empty nodes have neither a reference nor a material id in the file; the other three types
    // have both.
    if (node.type != NodeRecord::Empty) out.appendInt(node.reference);
    out.appendInt(node.parentId);
    appendCString(out, node.name);
    appendFloats(out, node.matrix.data(), node.matrix.size());
    if (node.type != NodeRecord::Empty) out.appendInt(node.materialId);
}

void appendTrack(FileBuffer& out, const TrackRecord& track) {
    out.appendInt(static_cast<int32_t>(track.keys.size()));
    out.appendInt(track.kind);
    out.appendInt(track.targetId);
    // One loop per column, matching ObjectFileParser::readTrack(): times, positions, then the x, y
    // and z angles. A single loop over the keys would produce a file that reads back scrambled.
    for (const KeyRecord& key : track.keys) out.appendFloat(key.time);
    for (const KeyRecord& key : track.keys) appendVec3(out, key.position);
    for (const KeyRecord& key : track.keys) out.appendFloat(key.rotation.x);
    for (const KeyRecord& key : track.keys) out.appendFloat(key.rotation.y);
    for (const KeyRecord& key : track.keys) out.appendFloat(key.rotation.z);
}

}  // namespace

void ObjectFileWriter::appendObject(const ObjectData& data, FileBuffer& out) {
    // The format version; it must equal ObjectVersion in the parser, which rejects any other
    // value.
    out.appendInt(1);
    out.appendInt(static_cast<int32_t>(data.meshes.size()));
    for (const MeshRecord& mesh : data.meshes) appendMesh(out, mesh);

    out.appendInt(static_cast<int32_t>(data.textures.size()));
    for (const TextureRecord& texture : data.textures) {
        out.appendInt(texture.id);
        appendCString(out, texture.name);
        appendCString(out, texture.file);
    }

    out.appendInt(static_cast<int32_t>(data.materials.size()));
    for (const MaterialRecord& material : data.materials) {
        out.appendInt(material.id);
        appendCString(out, material.name);
        appendFloats(out, material.ambient.data(), 4);
        appendFloats(out, material.diffuse.data(), 4);
        out.appendInt(material.textureId);
    }

    out.appendInt(static_cast<int32_t>(data.lights.size()));
    for (const LightRecord& light : data.lights) {
        out.appendInt(light.id);
        out.appendInt(light.type);
        appendVec3(out, light.colour);
    }

    out.appendInt(static_cast<int32_t>(data.nodes.size()));
    for (const NodeRecord& node : data.nodes) appendNode(out, node);
}

void ObjectFileWriter::appendKeyframes(const ObjectData& data, FileBuffer& out) {
    out.appendInt(data.keyframeHeader);
    out.appendInt(static_cast<int32_t>(data.tracks.size()));
    for (const TrackRecord& track : data.tracks) appendTrack(out, track);
}

void ObjectFileWriter::fitBounds(MeshRecord& mesh) {
    mesh.boundsMin = {};
    mesh.boundsMax = {};
    // Written as i + 2 < size because size - 2 would wrap around for an empty array. Without a
    // whole vertex the box stays at zero.
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        const Vec3 p{mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]};
        // The first vertex starts the box. Growing it from zero would always include the origin:
        // vertices (2, 2, 2) and (4, 5, 6) would get a minimum of 0 instead of 2.
        if (i == 0) {
            mesh.boundsMin = mesh.boundsMax = p;
            continue;
        }
        mesh.boundsMin = {std::min(mesh.boundsMin.x, p.x), std::min(mesh.boundsMin.y, p.y),
                          std::min(mesh.boundsMin.z, p.z)};
        mesh.boundsMax = {std::max(mesh.boundsMax.x, p.x), std::max(mesh.boundsMax.y, p.y),
                          std::max(mesh.boundsMax.z, p.z)};
    }
}

bool ObjectFileWriter::checkName(const std::string& name) {
    // An empty name would read back as "Object"; a zero byte would end it early.
    if (!name.empty() && name.find('\0') == std::string::npos) return true;
    error = "Name '" + name + "' is empty or holds a zero byte";
    return false;
}

// Proves that each index can be resolved. The attributes present must occupy the lowest tuple
// slots without sharing one, and each index is then compared with the size of the array that its
// slot selects.
bool ObjectFileWriter::checkMesh(const MeshRecord& mesh) {
    const std::string what = "Mesh " + std::to_string(mesh.id) + " '" + mesh.name + "': ";
    if (!checkName(mesh.name)) return false;
    if (mesh.positions.size() % 3 || mesh.normals.size() % 3 || mesh.texcoords.size() % 2) {
        error = what + "an attribute array does not hold whole elements";
        return false;
    }
    struct Attribute {
        size_t count;
        int32_t offset;
    };
    const Attribute attributes[3] = {{mesh.positions.size() / 3, mesh.vertexOffset},
                                     {mesh.normals.size() / 3, mesh.normalOffset},
                                     {mesh.texcoords.size() / 2, mesh.texcoordOffset}};
    // The element count behind each tuple slot; 0 while no attribute uses it.
    size_t slotCount[3] = {0, 0, 0};
    size_t tupleSize = 0;
    for (const Attribute& attribute : attributes) {
        // The offset of an absent attribute is ignored, so the default offsets do no harm in a
        // mesh that has positions only.
        if (attribute.count == 0) continue;
        // The range tests come first because the last one uses the offset to index slotCount. A
        // nonzero entry there means that another attribute already took the slot.
        if (attribute.offset < 0 || attribute.offset > 2 || slotCount[attribute.offset]) {
            error = what + "attribute offsets must be distinct slots 0 to 2";
            return false;
        }
        slotCount[attribute.offset] = attribute.count;
        ++tupleSize;
    }
    // Requiring positions also guarantees that tupleSize is at least 1, which the modulo in the
    // index loop below depends on.
    if (attributes[0].count == 0) {
        error = what + "it has no positions";
        return false;
    }
    // The reader skips unused slots; a gap would leave vertex parts unwritten.
    for (size_t slot = 0; slot < tupleSize; ++slot) {
        if (slotCount[slot] == 0) {
            error = what + "attribute offsets must fill the slots from 0 up";
            return false;
        }
    }
    size_t slot = 0;
    // slot runs through the tuple in step with i. With positions in slot 0 and normals in slot 1,
    // index number 5 falls in slot 1 and is compared with the number of normals.
    for (size_t i = 0; i < mesh.indices.size(); ++i, slot = (slot + 1) % tupleSize) {
        const int32_t index = mesh.indices[i];
        if (index < 0 || size_t(index) >= slotCount[slot]) {
            error = what + "index " + std::to_string(i) + " (" + std::to_string(index) + ") is outside its array";
            return false;
        }
    }
    return true;
}

bool ObjectFileWriter::check(const ObjectData& data) {
    for (const MeshRecord& mesh : data.meshes) {
        if (!checkMesh(mesh)) return false;
    }
    for (const TextureRecord& texture : data.textures) {
        if (!checkName(texture.name) || !checkName(texture.file)) return false;
    }
    for (const MaterialRecord& material : data.materials) {
        if (!checkName(material.name)) return false;
    }
    for (const NodeRecord& node : data.nodes) {
        if (node.type < NodeRecord::Empty || node.type > NodeRecord::Light || !checkName(node.name)) {
            // Replaces the text that checkName() may just have set, so the message gives the
            // node's id.
            error = "Node " + std::to_string(node.id) + " has an unknown type or a bad name";
            return false;
        }
    }
    return true;
}

bool ObjectFileWriter::writeFile(const std::string& path, void (*append)(const ObjectData&, FileBuffer&),
                                 const ObjectData& data) {
    // The append function only fills this buffer; whether the file could be written is known from
    // save() alone.
    FileBuffer out(path, FileBuffer::Write);
    append(data, out);
    if (out.save()) return true;
    error = "Cannot write '" + path + "'";
    return false;
}

bool ObjectFileWriter::save(const ObjectData& data, const std::string& path) {
    // Checked before either file is touched, so refused data leaves the existing files as they
    // were.
    if (!check(data)) return false;
    if (!writeFile(path, &ObjectFileWriter::appendObject, data)) return false;
    // The companion is written only when there are tracks, so keyframeHeader is not stored without
    // them.
    if (!data.tracks.empty()) return writeFile(path + ".kf", &ObjectFileWriter::appendKeyframes, data);
    // A companion left from an earlier run would animate the new object.
    std::remove((path + ".kf").c_str());
    return true;
}

/*
 * Gathers placed triangles into three attribute arrays and a list of index tuples, then copies
 * them into a mesh record. Each triangle is wound first, and its corners are then placed and
 * looked up one by one.
 */
#include "forge/objects/MeshBuilder.h"

#include "forge/objects/VecMath.h"
#include "scene/ObjectFileWriter.h"

#include <utility>

namespace {

Vec3 transformPoint(const Matrix4& m, const Vec3& p) {
    return m.rotate(p) + m.translation();
}

}  // namespace

void MeshBuilder::triangle(MeshVertex a, MeshVertex b, MeshVertex c, const Vec3& facing) {
    const Vec3 face = cross(b.position - a.position, c.position - a.position);
    // The winding is settled before placement, so a placement must not mirror, or the faces would
    // turn inside out. Whole vertices are swapped, so normals and texture coordinates stay with
    // their positions.
    if (dot(face, facing) < 0) std::swap(b, c);
    corner(a);
    corner(b);
    corner(c);
}

void MeshBuilder::quad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d,
                       const Vec3& facing) {
    triangle(a, b, c, facing);
    triangle(a, c, d, facing);
}

void MeshBuilder::corner(const MeshVertex& vertex) {
    const Vec3 p = transformPoint(placement, vertex.position);
    const Vec3 n = normalised(placement.rotate(vertex.normal));
    // The push order of position, normal and texcoord must match the offsets 0, 1 and 2 set in
    // record().
    tuples.push_back(index(positionIndex, positions, {p.x, p.y, p.z}, 3));
    tuples.push_back(index(normalIndex, normals, {n.x, n.y, n.z}, 3));
    tuples.push_back(index(texcoordIndex, texcoords, {vertex.u, vertex.v, 0}, 2));
}

int32_t MeshBuilder::index(std::map<std::array<float, 3>, int32_t>& seen, std::vector<float>& values,
                           const std::array<float, 3>& value, int components) {
    const auto found = seen.find(value);
    if (found != seen.end()) return found->second;
    const int32_t added = static_cast<int32_t>(values.size() / components);
    // Texture coordinates are padded to three floats for the lookup key, but only the first two
    // are stored.
    values.insert(values.end(), value.begin(), value.begin() + components);
    seen.emplace(value, added);
    return added;
}

MeshRecord MeshBuilder::record(int32_t id, const std::string& name) const {
    MeshRecord mesh;
    mesh.id = id;
    mesh.name = name;
    mesh.vertexOffset = 0;
    mesh.normalOffset = 1;
    mesh.texcoordOffset = 2;
    mesh.positions = positions;
    mesh.normals = normals;
    mesh.texcoords = texcoords;
    mesh.indices = tuples;
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

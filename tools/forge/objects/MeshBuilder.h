// MeshBuilder: collects triangles for one mesh of an object file. Each
// vertex carries a position, a normal and a texture coordinate; equal values
// are stored once per attribute array, and every triangle corner becomes one
// (position, normal, texcoord) index tuple, the layout the object reader
// expands into its vertex buffers.
//
// Corners are given in any order together with the side the face shows: the
// builder winds every triangle counter-clockwise as seen from that side, so
// back-face culling keeps the faces that look outwards. A placement matrix,
// applied to every corner added after it is set, lets shapes be built at the
// origin and moved into place.
#pragma once

#include "scene/Matrix4.h"
#include "scene/ObjectData.h"

#include <array>
#include <map>
#include <string>

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0;
    float v = 0;
};

class MeshBuilder {
public:
    // Rotation and translation for the corners that follow (identity at first).
    void setPlacement(const Matrix4& placement) { this->placement = placement; }
    const Matrix4& getPlacement() const { return placement; }

    // facing: the direction the front of the triangle looks to, before placement.
    void triangle(MeshVertex a, MeshVertex b, MeshVertex c, const Vec3& facing);
    // Two triangles a-b-c and a-c-d; the corners go round the quad in order.
    void quad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d, const Vec3& facing);

    int triangleCount() const { return static_cast<int>(tuples.size() / 9); }
    // The mesh record with its bounds fitted to the positions.
    MeshRecord record(int32_t id, const std::string& name) const;

private:
    int32_t index(std::map<std::array<float, 3>, int32_t>& seen, std::vector<float>& values,
                  const std::array<float, 3>& value, int components);
    void corner(const MeshVertex& vertex);

    Matrix4 placement;
    std::map<std::array<float, 3>, int32_t> positionIndex;
    std::map<std::array<float, 3>, int32_t> normalIndex;
    std::map<std::array<float, 3>, int32_t> texcoordIndex;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texcoords;
    std::vector<int32_t> tuples;
};

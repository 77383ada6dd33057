// Mesh expansion: turns a mesh record's separate attribute arrays and its
// index tuples into one interleaved vertex array (position, normal, texture
// coordinate, the absent ones left out), ready for a static vertex buffer.
//
// A tuple slot is taken by the first present attribute, in the order
// position, normal, texture coordinate, whose offset names that slot; a slot
// nobody takes consumes no index. Leftover indices that do not fill a whole
// output vertex are ignored.
#pragma once

#include "scene/ObjectData.h"

#include <string>
#include <vector>

struct ExpandedMesh {
    uint32_t vertexCount = 0;
    int positionComponents = 0;  // 3 or 0
    int normalComponents = 0;    // 3 or 0
    int texcoordComponents = 0;  // 2 or 0
    std::vector<float> floats;   // vertexCount * (sum of components)
};

// False, with the reason in error, for a mesh without any attribute or with
// an index outside its attribute's array.
bool expandMesh(const MeshRecord& mesh, ExpandedMesh& out, std::string& error);

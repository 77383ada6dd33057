/*
 * Checks how a mesh whose attributes are indexed separately becomes one interleaved float array,
 * and which meshes are refused. The records are filled with values that tell both attribute and
 * element, so an expected float shows exactly which element was fetched. Two tables go through
 * expandMesh: one is compared by vertex count, component counts and floats, the other by its error
 * text.
 */
#include "scene/MeshExpansion.h"

#include <gtest/gtest.h>

namespace {

// Position k is (k, k, k), normal k is (10k, 10k, 10k), texcoord k is (100k, 100k).
MeshRecord meshWith(int positions, int normals, int texcoords, std::vector<int32_t> indices) {
    MeshRecord mesh;
    for (int k = 0; k < positions; ++k) mesh.positions.insert(mesh.positions.end(), {float(k), float(k), float(k)});
    for (int k = 0; k < normals; ++k) {
        mesh.normals.insert(mesh.normals.end(), {10.0f * k, 10.0f * k, 10.0f * k});
    }
    for (int k = 0; k < texcoords; ++k) mesh.texcoords.insert(mesh.texcoords.end(), {100.0f * k, 100.0f * k});
    mesh.indices = std::move(indices);
    return mesh;
}

struct ExpansionCase {
    const char* name;
    MeshRecord mesh;
    uint32_t vertexCount;
    std::vector<int> components;  // position, normal, texcoord
    std::vector<float> floats;
};

}  // namespace

TEST(MeshExpansion, FollowsTheSlotTable) {
    // Slot 0 now feeds the normals and slot 1 the positions. The first pair of indices, 1 and 2,
    // picks normal 1 and position 2, yet the output still puts the position first: 2, 2, 2, 10,
    // 10, 10.
    MeshRecord swapped = meshWith(3, 2, 0, {1, 2, 0, 1});
    swapped.vertexOffset = 1;
    swapped.normalOffset = 0;
    MeshRecord gap = meshWith(2, 2, 0, {1, 0, 0, 1});
    gap.normalOffset = 2;  // slot 1 is nobody's and consumes no index
    // Each vertex still takes two indices, so four make two vertices. The normal keeps its three
    // components in the layout, filled with zeros.
    MeshRecord shared = meshWith(2, 2, 0, {1, 0, 0, 1});
    shared.normalOffset = 0;  // positions take slot 0 first; normals stay unwritten

    // The vertex count is the number of indices divided by the attributes present, rounded down:
    // nine indices for three attributes give 3, and five for two give 2 with the last index
    // dropped.
    const ExpansionCase cases[] = {
        {"positions only",
         meshWith(3, 0, 0, {0, 1, 2, 2, 1, 0}),
         6,
         {3, 0, 0},
         {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0}},
        {"all three", meshWith(3, 3, 3, {0, 1, 2, 1, 2, 0, 2, 0, 1}), 3, {3, 3, 2}, {0, 0, 0, 10, 10, 10, 200, 200,
                                                                                     1, 1, 1, 20, 20, 20, 0,   0,
                                                                                     2, 2, 2, 0,  0,  0,  100, 100}},
        {"leftover indices", meshWith(2, 2, 0, {1, 0, 0, 1, 1}), 2, {3, 3, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 10, 10, 10}},
        {"swapped offsets", swapped, 2, {3, 3, 0}, {2, 2, 2, 10, 10, 10, 1, 1, 1, 0, 0, 0}},
        {"unused slot", gap, 2, {3, 3, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 10, 10, 10}},
        {"two attributes on one slot", shared, 2, {3, 3, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const ExpansionCase& c : cases) {
        ExpandedMesh out;
        std::string error;
        ASSERT_TRUE(expandMesh(c.mesh, out, error)) << c.name << ": " << error;
        EXPECT_EQ(out.vertexCount, c.vertexCount) << c.name;
        EXPECT_EQ((std::vector<int>{out.positionComponents, out.normalComponents, out.texcoordComponents}),
                  c.components)
            << c.name;
        EXPECT_EQ(out.floats, c.floats) << c.name;
    }
}

// Positions are required, and an index must lie from 0 to one below the count of its own
// attribute. With 3 positions, index 3 is already outside. The message names the index and the
// attribute it failed for.
TEST(MeshExpansion, RejectsMeshesItCannotExpand) {
    const struct {
        const char* name;
        MeshRecord mesh;
        const char* message;
    } cases[] = {
        {"no attributes", meshWith(0, 0, 0, {0, 1, 2}), "it has no positions"},
        {"normals only", meshWith(0, 3, 0, {0, 1, 2}), "it has no positions"},
        {"normals and texcoords", meshWith(0, 1, 1, {0, 0, 0, 0, 0, 0}), "it has no positions"},
        {"index past the positions", meshWith(3, 0, 0, {0, 1, 3}), "index 3 is outside its 3 positions"},
        {"negative normal index", meshWith(1, 1, 0, {0, -1}), "index -1 is outside its 1 normals"},
        {"texcoord index", meshWith(1, 1, 1, {0, 0, 7}), "index 7 is outside its 1 texture coordinates"},
    };
    for (const auto& c : cases) {
        ExpandedMesh out;
        std::string error;
        EXPECT_FALSE(expandMesh(c.mesh, out, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

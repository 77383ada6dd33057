/*
 * Flattens a mesh with separate indices per attribute into one interleaved float array without
 * indices. It first lays out the attributes that have data, then maps each slot of an index tuple
 * to its attribute, and finally copies the floats tuple by tuple. A bad index stops the copy with
 * an error, leaving the output partly filled, so callers must discard it.
 */
#include "scene/MeshExpansion.h"

namespace {

struct Attribute {
    const std::vector<float>* values = nullptr;
    int components = 0;
    int offset = 0;  // where this attribute's floats start in an output vertex
    const char* name = "";
};

}  // namespace

bool expandMesh(const MeshRecord& mesh, ExpandedMesh& out, std::string& error) {
    const Attribute candidates[3] = {{&mesh.positions, 3, 0, "position"},
                                     {&mesh.normals, 3, 0, "normal"},
                                     {&mesh.texcoords, 2, 0, "texture coordinate"}};
    const int32_t slotOffsets[3] = {mesh.vertexOffset, mesh.normalOffset, mesh.texcoordOffset};

    // Which attribute each tuple slot feeds, and where it lands in the vertex.
    const Attribute* slots[3] = {nullptr, nullptr, nullptr};
    Attribute present[3];
    int stride = 0;  // floats per output vertex
    uint32_t tupleSize = 0;
    for (int a = 0; a < 3; ++a) {
        if (candidates[a].values->empty()) continue;
        present[a] = candidates[a];
        // Output order is fixed as position, normal, texture coordinate, whatever the tuple order.
        // Without normals, texture coordinates start at float 3 and the stride is 5.
        present[a].offset = stride;
        stride += candidates[a].components;
        ++tupleSize;
    }
    // Normals or texture coordinates alone give GL nothing to place.
    if (mesh.positions.empty()) {
        // Returning here also keeps tupleSize at 1 or more for the division below.
        error = "it has no positions";
        return false;
    }
    for (int slot = 0; slot < 3; ++slot) {
        for (int a = 0; a < 3 && !slots[slot]; ++a) {
            // If two attributes name the same slot, the earlier one takes it.
            if (present[a].values && slotOffsets[a] == slot) slots[slot] = &present[a];
        }
    }

    // Indices that do not fill a whole tuple are dropped: 13 indices in pairs give 6 vertices.
    out.vertexCount = static_cast<uint32_t>(mesh.indices.size()) / tupleSize;
    // An absent attribute keeps 0 components, which marks it as missing in the output.
    out.positionComponents = present[0].components;
    out.normalComponents = present[1].components;
    out.texcoordComponents = present[2].components;
    out.floats.assign(size_t(out.vertexCount) * stride, 0.0f);

    size_t cursor = 0;
    float* target = out.floats.data();
    for (uint32_t v = 0; v < out.vertexCount; ++v, target += stride) {
        for (const Attribute* slot : slots) {
            if (!slot) continue;
            if (cursor == mesh.indices.size()) return true;
            const int32_t index = mesh.indices[cursor++];
            // Only complete elements count: 10 position floats make 3 positions, so index 3 is
            // refused.
            const size_t count = slot->values->size() / slot->components;
            if (index < 0 || size_t(index) >= count) {
                error = "index " + std::to_string(index) + " is outside its " + std::to_string(count) + " " +
                        slot->name + "s";
                return false;
            }
            const float* source = slot->values->data() + size_t(index) * slot->components;
            for (int c = 0; c < slot->components; ++c) target[slot->offset + c] = source[c];
        }
    }
    return true;
}

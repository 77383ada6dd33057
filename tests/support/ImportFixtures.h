// Small models for the importer's tests, written by the tests themselves:
// a glTF 2.0 text file with its buffer (and a picture) embedded as base64,
// an OBJ with its MTL, and a Collada file with an animated node and camera.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace import_fixtures {

inline void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as written on every platform. The temporary stream closes at the
    // end of the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

// Packs three bytes into a 24-bit word and writes it as four 6-bit digits. Missing bytes at the
// end count as 0 and their digits become '='. The single byte 77 gives the digits 19 and 16, so
// "TQ==". Empty input gives an empty string.
inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t a = bytes[i];
        const uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t word = a << 16 | b << 8 | c;
        out += digits[word >> 18 & 63];
        out += digits[word >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[word >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[word & 63] : '=';
    }
    return out;
}

// A 2 x 2 RGB picture: red, green / blue, white.
inline std::vector<uint8_t> checkerPng() {
    // Three bytes a pixel, top row first. The 6 passed to the writer below is the length of a row
    // in bytes, 2 pixels of 3.
    const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appends to the vector passed as context, so the picture comes out whole even if it
            // arrives in pieces.
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, 2, 2, 3, pixels, 6);
    return png;
}

// The binary buffer of a glTF file, built one accessor at a time.
class GltfBuffer {
public:
    // Appends the values and returns the accessor's JSON index.
    int floats(const std::vector<float>& values, int count, const char* type, const std::string& extra = "") {
        // The count is in elements, not floats: four VEC3 positions are 12 floats with a count of
        // 4. The caller has to keep values, count and type in step, as nothing here compares them.
        return add(values.data(), values.size() * 4, 5126, count, type, extra);
    }
    // For triangle indices. Each value is an element of its own, so the count is simply the
    // vector's size.
    int shorts(const std::vector<uint16_t>& values) {
        return add(values.data(), values.size() * 2, 5123, int(values.size()), "SCALAR", "");
    }
    // Views and accessors are made in pairs, so a number returned by floats() or shorts() is valid
    // in both lists.
    std::string views() const { return "[" + viewList + "]"; }
    std::string accessors() const { return "[" + accessorList + "]"; }
    std::string buffers() const {
        // byteLength is the size of the decoded data, not of the longer base64 text.
        return "[{\"byteLength\":" + std::to_string(bytes.size()) +
               ",\"uri\":\"data:application/octet-stream;base64," + base64(bytes) + "\"}]";
    }
    // Overrides an accessor's count, for broken files.
    std::string accessorsWithCount(int accessor, const std::string& count) const {
        // Edits a copy of the JSON, so the buffer's bytes and the other accessors stay as they are
        // and just the one count disagrees with its data. The count is text, so it can hold a
        // number too large for an int. The accessor must be one this buffer has returned.
        std::string text = accessors();
        // The comma closes the number, so that accessor 1 is not found in the entry of accessor
        // 12. The search for the count starts from here and relies on add() writing "id" before
        // "count".
        const std::string mark = "\"id\":" + std::to_string(accessor) + ",";
        const size_t at = text.find(mark);
        const size_t countAt = text.find("\"count\":", at);
        const size_t end = text.find(',', countAt);
        return text.replace(countAt, end - countAt, "\"count\":" + count);
    }

private:
    // Appends one block of data with a view and an accessor of its own. Zero bytes are added first
    // until the offset is a multiple of 4, as glTF wants its floats aligned: after three shorts, 6
    // bytes, the next block starts at 8. The extra text goes in just before the closing brace, so
    // it must be empty or begin with a comma.
    int add(const void* data, size_t size, int componentType, int count, const char* type, const std::string& extra) {
        while (bytes.size() % 4) bytes.push_back(0);
        const size_t offset = bytes.size();
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, data, size);
        const int index = next++;
        // The comma goes before each entry but the first, which keeps the list valid JSON at
        // whatever point it is read.
        viewList += std::string(index ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                    ",\"byteLength\":" + std::to_string(size) + "}";
        // "id" is not a glTF property; it is there as the mark accessorsWithCount() searches for.
        accessorList += std::string(index ? "," : "") + "{\"id\":" + std::to_string(index) +
                        ",\"bufferView\":" + std::to_string(index) + ",\"componentType\":" +
                        std::to_string(componentType) + ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type +
                        "\"" + extra + "}";
        return index;
    }

    std::vector<uint8_t> bytes;
    std::string viewList;
    std::string accessorList;
    int next = 0;
};

// What a test can change in the model. Left alone, it gives a sound file. Positions, normals and
// uvs describe the same vertices, so replacing one usually means replacing the others, and the
// indices must stay below the vertex count unless a broken file is wanted.
struct GltfParts {
    // A quad 2 wide and 3 high in the z = 0 plane: (0,0), (2,0), (0,3), (2,3).
    std::vector<float> positions{0, 0, 0, 2, 0, 0, 0, 3, 0, 2, 3, 0};
    std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::vector<float> uvs{0, 0, 1, 0, 0, 1, 1, 1};
    // Two triangles sharing the edge between vertices 1 and 2. Both run counter-clockwise seen
    // from +z, in agreement with the normals.
    std::vector<uint16_t> indices{0, 1, 2, 2, 1, 3};
    std::string nodes;  // empty: the default tree
    std::string missingBufferUri;  // names an outside buffer that is not there
    std::string hugeCount;         // the index accessor's count, as text
};

// A textured quad on "Arm", a child of the turned, moved and scaled "Base";
// a camera "Eye" on its own node; "Arm" turns and moves over two seconds; a
// second mesh "Plain" without normals hangs on "Tip" under "Arm".
inline std::string gltf(const GltfParts& parts = {}) {
    // The JSON is put together from the numbers these calls return, so accessors can be added or
    // moved without renumbering the text below.
    GltfBuffer buffer;
    // The min and max given here describe the default quad and stay the same when a test passes
    // other positions.
    const int position = buffer.floats(parts.positions, int(parts.positions.size() / 3), "VEC3",
                                       ",\"min\":[0,0,0],\"max\":[2,3,0]");
    const int normal = buffer.floats(parts.normals, int(parts.normals.size() / 3), "VEC3");
    const int uv = buffer.floats(parts.uvs, int(parts.uvs.size() / 2), "VEC2");
    const int index = buffer.shorts(parts.indices);
    // One triangle in the y = 0 plane, with neither indices nor normals, so the importer has to
    // cope without both.
    const int plain = buffer.floats({0, 0, 0, 1, 0, 0, 0, 0, 1}, 3, "VEC3", ",\"min\":[0,0,0],\"max\":[1,0,1]");
    // Key times shared by both animation channels, so moves and turns need three values each. They
    // are unevenly spaced at 0, 0.5 and 2 seconds, and the first move equals the translation "Arm"
    // has at rest.
    const int times = buffer.floats({0, 0.5f, 2}, 3, "SCALAR", ",\"min\":[0],\"max\":[2]");
    const int moves = buffer.floats({0, 1, 0, 1, 1, 0, 4, 2, -1}, 3, "VEC3");
    // Quarter turns about y and about x, as quaternions (x, y, z, w).
    const int turns = buffer.floats({0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f, 0.7071068f, 0, 0, 0.7071068f}, 3, "VEC4");
    const std::string png = base64(checkerPng());
    // Nodes refer to each other by position in this list: Base 0, Arm 1, Tip 2, Eye 3. The scene
    // starts at node 0 and the animation drives node 1, and both numbers stay fixed when a test
    // supplies its own tree. Base's rotation is 45 degrees about z: 0.3826834 is the sine of half
    // that angle.
    const std::string nodes = !parts.nodes.empty() ? parts.nodes :
        "[{\"name\":\"Base\",\"children\":[1,3],\"translation\":[1,2,3],\"rotation\":[0,0,0.3826834,0.9238795],"
        "\"scale\":[2,2,2]},"
        "{\"name\":\"Arm\",\"mesh\":0,\"children\":[2],\"translation\":[0,1,0]},"
        "{\"name\":\"Tip\",\"mesh\":1,\"translation\":[0,0,5]},"
        "{\"name\":\"Eye\",\"camera\":0,\"translation\":[0,1,10]}]";
    const std::string accessors =
        parts.hugeCount.empty() ? buffer.accessors() : buffer.accessorsWithCount(index, parts.hugeCount);
    // The default data takes 272 bytes, so the views still fit in the 4096 stated for the outside
    // buffer, and what goes wrong is the absent file and not a range.
    const std::string buffers = parts.missingBufferUri.empty()
                                    ? buffer.buffers()
                                    : "[{\"byteLength\":4096,\"uri\":\"" + parts.missingBufferUri + "\"}]";
    // Links by index run through the whole text: the quad uses material 0, whose texture 0 has
    // image 0 as its source, the embedded picture. "Plain" uses material 1, which has a colour and
    // no texture.
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
           ",\"meshes\":[{\"name\":\"Quad\",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(position) +
           ",\"NORMAL\":" + std::to_string(normal) + ",\"TEXCOORD_0\":" + std::to_string(uv) +
           "},\"indices\":" + std::to_string(index) + ",\"material\":0}]},"
           "{\"name\":\"Plain\",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(plain) +
           "},\"material\":1}]}],"
           "\"materials\":[{\"name\":\"Painted\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.5,0.25,1,1],"
           "\"baseColorTexture\":{\"index\":0}}},{\"name\":\"Flat\",\"pbrMetallicRoughness\":"
           "{\"baseColorFactor\":[0.2,0.8,0.4,1]}}],"
           "\"textures\":[{\"source\":0}],\"images\":[{\"name\":\"checker\",\"uri\":\"data:image/png;base64," + png + "\"}],"
           "\"cameras\":[{\"name\":\"Eye\",\"type\":\"perspective\",\"perspective\":{\"yfov\":0.8,\"znear\":0.1}}],"
           "\"animations\":[{\"name\":\"Wave\",\"samplers\":[{\"input\":" + std::to_string(times) + ",\"output\":" +
           std::to_string(moves) + "},{\"input\":" + std::to_string(times) + ",\"output\":" + std::to_string(turns) +
           "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":1,\"path\":\"translation\"}},"
           "{\"sampler\":1,\"target\":{\"node\":1,\"path\":\"rotation\"}}]}],"
           "\"bufferViews\":" + buffer.views() + ",\"accessors\":" + accessors + ",\"buffers\":" + buffers + "}";
}

// Two boxes' worth of faces: a quad and a triangle in two groups with two
// materials, one with an outside picture.
inline void objWithMtl(const std::string& dir) {
    // The directory is joined to the file name as it stands, so it must end with a separator. The
    // picture is named here but not written.
    writeText(dir + "parts.mtl",
              "newmtl Brick\nKa 0.1 0.05 0.05\nKd 0.8 0.3 0.2\nmap_Kd textures/bricks.jpg\n\n"
              "newmtl Slate\nKd 0.3 0.3 0.35\n");
    // Faces count vertices from 1. The wall's corners carry a texture coordinate after the slash,
    // the roof's have none, so both forms are read from one file.
    writeText(dir + "parts.obj",
              "mtllib parts.mtl\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "o Wall\nusemtl Brick\nf 1/1 2/2 3/3 4/4\n"
              "o Roof\nusemtl Slate\nf 5 6 7\n");
}

// "Box" (a triangle) under "Rig", whose matrix is animated over 1.5 seconds,
// and the camera "Cam" on "CamNode", which is animated too.
inline std::string collada() {
    // Identity, used as Rig's matrix at rest and as its first key, so the animation starts from
    // the rest pose.
    const char* still = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    // Collada writes matrices row by row, so the translation is the 4th, 8th and 12th number.
    // Rig's second key moves it by 3 in x with a quarter turn about y; the camera goes from (0, 2,
    // 10) to (10, 2, 0), also with a quarter turn. Each output array holds two such matrices,
    // hence the count of 32. A channel's target joins a node's id and its matrix's sid, as in
    // "Rig/transform", so renaming one means changing the other.
    return std::string(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
               "<asset><unit meter=\"1\" name=\"meter\"/><up_axis>Y_UP</up_axis></asset>\n"
               "<library_cameras><camera id=\"Cam-camera\" name=\"Cam\"><optics><technique_common><perspective>"
               "<yfov>40</yfov><aspect_ratio>1.5</aspect_ratio><znear>0.1</znear><zfar>100</zfar>"
               "</perspective></technique_common></optics></camera></library_cameras>\n"
               "<library_geometries><geometry id=\"tri\" name=\"Tri\"><mesh>\n"
               "<source id=\"tri-pos\"><float_array id=\"tri-pos-array\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array>"
               "<technique_common><accessor source=\"#tri-pos-array\" count=\"3\" stride=\"3\">"
               "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
               "</accessor></technique_common></source>\n"
               "<vertices id=\"tri-vtx\"><input semantic=\"POSITION\" source=\"#tri-pos\"/></vertices>\n"
               "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#tri-vtx\" offset=\"0\"/><p>0 1 2</p>"
               "</triangles>\n</mesh></geometry></library_geometries>\n"
               "<library_animations>\n"
               "<animation id=\"rig-anim\">"
               "<source id=\"rig-in\"><float_array id=\"rig-in-array\" count=\"2\">0 1.5</float_array>"
               "<technique_common><accessor source=\"#rig-in-array\" count=\"2\" stride=\"1\">"
               "<param name=\"TIME\" type=\"float\"/></accessor></technique_common></source>"
               "<source id=\"rig-out\"><float_array id=\"rig-out-array\" count=\"32\">") +
           still + " 0 0 -1 3  0 1 0 0  1 0 0 0  0 0 0 1" +
           "</float_array><technique_common><accessor source=\"#rig-out-array\" count=\"2\" stride=\"16\">"
           "<param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>"
           "<sampler id=\"rig-sampler\"><input semantic=\"INPUT\" source=\"#rig-in\"/>"
           "<input semantic=\"OUTPUT\" source=\"#rig-out\"/></sampler>"
           "<channel source=\"#rig-sampler\" target=\"Rig/transform\"/></animation>\n"
           "<animation id=\"cam-anim\">"
           "<source id=\"cam-in\"><float_array id=\"cam-in-array\" count=\"2\">0 1.5</float_array>"
           "<technique_common><accessor source=\"#cam-in-array\" count=\"2\" stride=\"1\">"
           "<param name=\"TIME\" type=\"float\"/></accessor></technique_common></source>"
           "<source id=\"cam-out\"><float_array id=\"cam-out-array\" count=\"32\">"
           "1 0 0 0 0 1 0 2 0 0 1 10 0 0 0 1  0 0 1 10 0 1 0 2 -1 0 0 0 0 0 0 1"
           "</float_array><technique_common><accessor source=\"#cam-out-array\" count=\"2\" stride=\"16\">"
           "<param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>"
           "<sampler id=\"cam-sampler\"><input semantic=\"INPUT\" source=\"#cam-in\"/>"
           "<input semantic=\"OUTPUT\" source=\"#cam-out\"/></sampler>"
           "<channel source=\"#cam-sampler\" target=\"CamNode/transform\"/></animation>\n"
           "</library_animations>\n"
           "<library_visual_scenes><visual_scene id=\"Scene\" name=\"Scene\">\n"
           "<node id=\"Rig\" name=\"Rig\" type=\"NODE\"><matrix sid=\"transform\">" + still + "</matrix>\n"
           "<node id=\"Box\" name=\"Box\" type=\"NODE\"><matrix sid=\"transform\">1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"
           "<instance_geometry url=\"#tri\"/></node></node>\n"
           "<node id=\"CamNode\" name=\"CamNode\" type=\"NODE\"><matrix sid=\"transform\">"
           "1 0 0 0 0 1 0 2 0 0 1 10 0 0 0 1</matrix>"
           "<instance_camera url=\"#Cam-camera\"/></node>\n"
           "</visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#Scene\"/></scene>\n</COLLADA>\n";
}

}  // namespace import_fixtures

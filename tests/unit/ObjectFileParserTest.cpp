/*
 * Checks the parser of the binary object and keyframe formats against bytes made by the writer.
 * Most tests build bytes in memory, damage them by cutting or overwriting a count, and expect a
 * failure with a telling message. Writer and parser are therefore tested as a pair: a layout
 * change has to be made in both, and the byte positions patched here have to follow it.
 */
#include "resources/FileBuffer.h"
#include "scene/ObjectFileParser.h"
#include "scene/ObjectFileWriter.h"

#include "SampleObject.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> objectBytes(const ObjectData& data) {
    FileBuffer out("memory");
    ObjectFileWriter::appendObject(data, out);
    return out.bytes();
}

std::vector<uint8_t> keyframeBytes(const ObjectData& data) {
    FileBuffer out("memory");
    ObjectFileWriter::appendKeyframes(data, out);
    return out.bytes();
}

// Appends to whatever the buffer holds, so it needs a fresh one. Handing the buffer back lets the
// call stand inside the parse call.
FileBuffer& fill(FileBuffer& buffer, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) buffer.appendByte(b);
    return buffer;
}

// Overwrites four bytes, low byte first: 1000 is 0x3E8 and becomes E8 03 00 00. Nothing checks the
// range, so at + 4 must not pass the end.
void patchInt(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool parseObject(const std::vector<uint8_t>& bytes, ObjectData& data, std::string& error) {
    FileBuffer buffer("memory");
    ObjectFileParser parser("a.obj");
    const bool ok = parser.parseObject(fill(buffer, bytes), data);
    error = parser.getError();
    return ok;
}

}  // namespace

TEST(ObjectFileParser, ReadsBackWhatTheWriterWrote) {
    const ObjectData written = sampleObject();
    ObjectData read;
    std::string error;
    ASSERT_TRUE(parseObject(objectBytes(written), read, error)) << error;

    FileBuffer keyframes("memory");
    ObjectFileParser parser("a.obj.kf");
    // The keyframes go into the same object as the first parse, since the comparison below covers
    // meshes, nodes and tracks together.
    ASSERT_TRUE(parser.parseKeyframes(fill(keyframes, keyframeBytes(written)), read)) << parser.getError();
    EXPECT_EQ(read, written);
}

TEST(ObjectFileParser, RejectsAnotherVersionWithTheExactMessage) {
    std::vector<uint8_t> bytes = objectBytes(sampleObject());
    // The version is the first integer of the file.
    patchInt(bytes, 0, 2);
    ObjectData data;
    std::string error;
    EXPECT_FALSE(parseObject(bytes, data, error));
    EXPECT_EQ(error, "Invalid object version in file 'a.obj', File version states version 2. Expected version 1.");
}

TEST(ObjectFileParser, EveryTruncationFailsWithAMessage) {
    const std::vector<uint8_t> bytes = objectBytes(sampleObject());
    // Starts with an empty file and stops one byte short of the whole one, which would parse.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ObjectData data;
        std::string error;
        ASSERT_FALSE(parseObject({bytes.begin(), bytes.begin() + length}, data, error)) << length;
        EXPECT_NE(error.find("is truncated or inconsistent"), std::string::npos) << length;
    }
}

TEST(ObjectFileParser, EveryTruncatedKeyframeFileFailsWithAMessage) {
    const std::vector<uint8_t> bytes = keyframeBytes(sampleObject());
    for (size_t length = 0; length < bytes.size(); ++length) {
        FileBuffer buffer("memory");
        ObjectData data;
        ObjectFileParser parser("a.obj.kf");
        ASSERT_FALSE(parser.parseKeyframes(fill(buffer, {bytes.begin(), bytes.begin() + length}), data)) << length;
        // Searching backwards from position 0 can match only there, so this tests the beginning of
        // the message; the rest depends on where the cut fell.
        EXPECT_EQ(parser.getError().rfind("Keyframe file 'a.obj.kf' is truncated", 0), 0u) << length;
    }
}

TEST(ObjectFileParser, CountsBeyondTheDataFailBeforeAllocating) {
    // Offsets inside the first mesh record of the sample: after version, mesh
    // count, id and the name "Tri\0" come the seven counts and offsets.
    const size_t vertexCountAt = 4 + 4 + 4 + 4;
    // Counts and offsets alternate for three attributes, and the index count comes last. The loop
    // thus patches bytes 16, 24, 32 and 40, which are counts and not offsets.
    const size_t indexCountAt = vertexCountAt + 6 * 4;
    for (size_t at : {vertexCountAt, vertexCountAt + 8, vertexCountAt + 16, indexCountAt}) {
        // The first two are the largest signed value and the one that reads as -1 when signed,
        // where a size computation could overflow; 1000 is harmless as a number and merely more
        // than the data holds.
        for (uint32_t count : {0x7fffffffu, 0xffffffffu, 1000u}) {
            std::vector<uint8_t> bytes = objectBytes(sampleObject());
            patchInt(bytes, at, count);
            ObjectData data;
            std::string error;
            EXPECT_FALSE(parseObject(bytes, data, error)) << at << " " << count;
            EXPECT_NE(error.find("mesh record 0"), std::string::npos) << error;
        }
    }
}

TEST(ObjectFileParser, HugeRecordCountsEndAtTheEndOfTheData) {
    ObjectData data;
    data.textures.push_back({1, "t", "t.png"});
    std::vector<uint8_t> bytes = objectBytes(data);
    // Without meshes, the texture count directly follows the version and the mesh count, 4 bytes
    // each.
    patchInt(bytes, 8, 0xfffffff0u);  // the texture count
    ObjectData read;
    std::string error;
    EXPECT_FALSE(parseObject(bytes, read, error));
    EXPECT_NE(error.find("texture record"), std::string::npos) << error;
}

TEST(ObjectFileParser, NodesOfAnUnknownTypeReadOnlyIdAndType) {
    ObjectData data;
    data.nodes.push_back({1, 9, 0, 0, "ignored", {}, 0});
    data.nodes.push_back({2, NodeRecord::Empty, 0, -1, "After", translationMatrix(1, 2, 3), -1});
    ObjectData read;
    std::string error;
    ASSERT_TRUE(parseObject(objectBytes(data), read, error)) << error;
    ASSERT_EQ(read.nodes.size(), 2u);
    EXPECT_EQ(read.nodes[0].type, 9);
    // The second node comes back equal only if writer and parser agree on where the first one
    // ends.
    EXPECT_EQ(read.nodes[1], data.nodes[1]);
}

TEST(ObjectFileParser, VerboseModePrintsTheStructure) {
    ObjectData data;
    data.nodes.push_back({1, NodeRecord::Empty, 0, -1, "Root", translationMatrix(1, 2, 3), -1});
    FileBuffer buffer("memory");
    ObjectFileParser parser("a.obj");
    parser.setVerbose(true);
    CaptureLog captured;
    // The bytes are made before parseObject runs, so data can be both source and target; after
    // this only the printed text matters.
    ASSERT_TRUE(parser.parseObject(fill(buffer, objectBytes(data)), data));
    const std::string out = captured.take();
    EXPECT_NE(out.find("File version : 1\nNumber of meshes : 0\nNumber of textures 0\n"), std::string::npos);
    EXPECT_NE(out.find("--- Scene Tree ---\nNumber of nodes 1\n-> Node id : 1\n-> Node type : 0\n"), std::string::npos);
    // The translation 1, 2, 3 appears in the last column of the printed rows.
    EXPECT_NE(out.find("Matrix {\n  [1, 0, 0, 1]\n  [0, 1, 0, 2]\n  [0, 0, 1, 3]\n  [0, 0, 0, 1]\n}\n\n"),
              std::string::npos);
}

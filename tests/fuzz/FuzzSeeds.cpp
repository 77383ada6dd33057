// Writes the seeds of the binary formats no file of the project holds yet:
// 3D objects, each joined with its ".kf" companion as ObjectFileFuzz reads
// them. Usage: FuzzSeeds DIRECTORY
#include "../unit/SampleObject.h"
#include "FuzzInput.h"
#include "resources/FileBuffer.h"

#include <iostream>
#include <string>

namespace {

std::string bytesOf(const FileBuffer& buffer) { return std::string(buffer.bytes().begin(), buffer.bytes().end()); }

void writeObjectSeed(const std::string& path, const ObjectData& data) {
    FileBuffer object("object");
    ObjectFileWriter::appendObject(data, object);
    std::string seed = bytesOf(object);
    if (!data.tracks.empty()) {
        FileBuffer keyframes("object.kf");
        ObjectFileWriter::appendKeyframes(data, keyframes);
        seed += fuzz_input::separator + bytesOf(keyframes);
    }
    fuzz_input::writeFile(path, seed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: FuzzSeeds DIRECTORY\n";
        return 2;
    }
    const std::string directory = std::string(argv[1]) + "/";
    ObjectData sample = sampleObject();
    writeObjectSeed(directory + "sample.obj", sample);
    sample.tracks.clear();
    writeObjectSeed(directory + "without-keyframes.obj", sample);
    ObjectData single;
    single.meshes.push_back(sampleObject().meshes[1]);
    single.nodes.push_back({1, NodeRecord::Mesh, 11, -1, "Only", translationMatrix(0, 0, 0), -1});
    writeObjectSeed(directory + "single-mesh.obj", single);
    return 0;
}

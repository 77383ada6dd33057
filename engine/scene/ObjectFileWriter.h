// ObjectFileWriter: turns ObjectData into a 3D object file and its ".kf"
// companion, the formats ObjectFile reads. The asset generators build their
// objects with it, and tests build fixtures with it.
//
// save() checks the data first, so a generator cannot write a file that the
// reader would reject or cut short: attribute arrays must be whole elements,
// offsets 0 to 2 and distinct, indices inside their arrays, names free of zero
// bytes. The append functions write what they are given, checked or not, so
// tests can also make broken files.
#pragma once

#include "scene/ObjectData.h"

#include <string>

class FileBuffer;

class ObjectFileWriter {
public:
    // Writes path, and path + ".kf" when the data has tracks.
    bool save(const ObjectData& data, const std::string& path);
    const std::string& getError() const { return error; }

    // False, with the reason in getError(), when the reader would not get the
    // same data back.
    bool check(const ObjectData& data);

    static void appendObject(const ObjectData& data, FileBuffer& out);
    static void appendKeyframes(const ObjectData& data, FileBuffer& out);

    // Sets a mesh's bounds to the box around its positions (zero without any).
    static void fitBounds(MeshRecord& mesh);

private:
    bool checkMesh(const MeshRecord& mesh);
    bool checkName(const std::string& name);
    bool writeFile(const std::string& path, void (*append)(const ObjectData&, FileBuffer&), const ObjectData& data);

    std::string error;
};

// ObjectFileParser: reads the bytes of a 3D object file or of its ".kf"
// companion into ObjectData, in one sequential pass. No OpenGL.
//
// Every array is checked against the bytes that are left before anything is
// allocated for it, and every record against the end of the data, so a
// truncated file or a count beyond the data fails with a message instead of
// reading past the buffer.
#pragma once

#include "scene/ObjectData.h"

#include <string>

class FileBuffer;

class ObjectFileParser {
public:
    // path names the file in messages.
    explicit ObjectFileParser(const std::string& path) : path(path) {}

    void setVerbose(bool flag) { verbose = flag; }

    // False on a wrong version or on data that ends early; getError() says why.
    bool parseObject(FileBuffer& buffer, ObjectData& data);
    // Fills data.keyframeHeader and data.tracks.
    bool parseKeyframes(FileBuffer& buffer, ObjectData& data);

    const std::string& getError() const { return error; }

private:
    template <class Record>
    bool readRecords(FileBuffer& buffer, const char* countLabel, const char* what, std::vector<Record>& records,
                     bool (ObjectFileParser::*read)(FileBuffer&, Record&));
    bool readMesh(FileBuffer& buffer, MeshRecord& mesh);
    bool readTexture(FileBuffer& buffer, TextureRecord& texture);
    bool readMaterial(FileBuffer& buffer, MaterialRecord& material);
    bool readLight(FileBuffer& buffer, LightRecord& light);
    bool readNode(FileBuffer& buffer, NodeRecord& node);
    void readMatrix(FileBuffer& buffer, NodeRecord& node);
    bool readTrack(FileBuffer& buffer, TrackRecord& track);

    bool truncated(const std::string& where);
    void log(const std::string& line) const;

    std::string path;
    std::string error;
    std::string kind = "Object";
    bool verbose = false;
};

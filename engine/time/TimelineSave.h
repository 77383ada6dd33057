// TimelineSave: replaces a timeline file's text so that the file is never
// seen cut short. It follows a link to the real file, writes a temporary file
// beside it (same folder, same permissions), flushes and syncs it, reads it
// back and parses it, and only then renames it over the real file and syncs
// the folder; the link stays a link. On any failure the temporary file is
// removed and the real file is as it was.
#pragma once

#include <string>

class TimelineSave {
public:
    // False with getError() saying what failed.
    bool write(const std::string& path, const std::string& text);
    const std::string& getError() const { return error; }

private:
    bool writeTemporary(const std::string& text);
    bool checkTemporary(const std::string& text);
    bool fail(const std::string& what);

    std::string realPath;
    std::string temporary;
    std::string error;
};

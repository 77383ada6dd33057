// EditorDocument: the document of the sync-tracker editor, the XML it opens
// and saves:
//
//   <sync rows="3201">
//     <tracks>
//       <track name="instance:track">
//         <key row="40" value="0.5" interpolation="1"/>
//       </track>
//     </tracks>
//     <bookmarks>
//       <bookmark row="640"/>
//     </bookmarks>
//   </sync>
//
// write() turns a timeline into one: every value track with every keyframe
// (types as EditorKeys maps them, values exact), and a bookmark on every
// start keyframe's row so that the sections are one keystroke apart. read()
// takes what the editor saved (every track and key element, wherever it
// stands; other elements are skipped) and values() turns it back into value
// tracks for TimelineWriter, each keyframe as EditorKeys decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TrackContainer;

class EditorDocument {
public:
    struct Key {
        uint32_t row = 0;
        float value = 0.0f;
        uint8_t type = 0;
    };
    struct Track {
        std::string name;  // "instance:track"
        std::vector<Key> keys;
    };

    // False, naming the instance, when an instance name cannot stand in the
    // timeline or holds a ':' (the editor's separator).
    bool write(const TrackContainer& timeline, uint32_t rows);
    bool read(const std::string& xml);
    // The document's tracks as value tracks of `into`, keyframes chosen
    // against the timeline's. Keys of an unknown type are left out with a
    // line in getNotes(); false when a track name has no ':'.
    bool values(const TrackContainer& timeline, TrackContainer& into);

    const std::string& getText() const { return text; }
    const std::vector<Track>& getTracks() const { return tracks; }
    const std::vector<uint32_t>& getBookmarks() const { return bookmarks; }
    uint32_t getRows() const { return rows; }
    const std::string& getError() const { return error; }
    const std::string& getNotes() const { return notes; }

private:
    bool readElement(const std::string& name, const std::string& attributes, bool closed);
    bool fail(const std::string& message);

    std::string text;
    std::vector<Track> tracks;
    std::vector<uint32_t> bookmarks;
    uint32_t rows = 0;
    // The track that key elements belong to: tracks.size() when none is open.
    size_t open = 0;
    std::string error;
    std::string notes;
};

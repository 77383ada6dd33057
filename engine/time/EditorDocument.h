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
// tracks for TimelineMerge, each keyframe as EditorKeys decides.
//
// A document is taken only whole: UTF-8 (or ASCII) text without control
// bytes, with a <sync> element that is closed and no track left open, so a
// document cut short by a crash or a full disk is an error, not a document
// without its last keys.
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
    // against the base's (the keys exported to the editor) and then the
    // timeline's. A key the timeline cannot take (EditorKeys::refusal, or a
    // type the editor does not have) leaves the timeline's key at that row as
    // it was, with a line in getNotes(); false when a track name has no ':'.
    bool values(const TrackContainer& timeline, const TrackContainer* base, TrackContainer& into);

    const std::string& getText() const { return text; }
    const std::vector<Track>& getTracks() const { return tracks; }
    const std::vector<uint32_t>& getBookmarks() const { return bookmarks; }
    uint32_t getRows() const { return rows; }
    const std::string& getError() const { return error; }
    const std::string& getNotes() const { return notes; }

private:
    bool checkText(const std::string& xml);
    bool readElement(const std::string& name, const std::string& attributes, bool closed);
    // The last row the document's editor shows.
    uint32_t lastRow() const;
    bool fail(const std::string& message);

    std::string text;
    std::vector<Track> tracks;
    std::vector<uint32_t> bookmarks;
    uint32_t rows = 0;
    // The track that key elements belong to: tracks.size() when none is open.
    size_t open = 0;
    bool syncOpen = false;
    bool syncClosed = false;
    std::string error;
    std::string notes;
};

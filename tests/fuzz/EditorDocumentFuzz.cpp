// The sync-tracker editor's document as editor-import reads it, and the merge
// of what it accepts into a small timeline, with and without a base.
#include "time/EditorDocument.h"
#include "time/TimelineMerge.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string timeline = "# a comment\ninstance glow priority 0\n  track radius\n    0 linear 1\n";
    TrackContainer tracks;
    TimelineParser().parse(timeline, tracks);
    EditorDocument document;
    TrackContainer values;
    const bool withBase = size > 0 && data[0] % 2 == 0;
    if (document.read(std::string(reinterpret_cast<const char*>(data), size)) &&
        document.values(tracks, withBase ? &tracks : nullptr, values)) {
        TimelineMerge().merge(timeline, withBase ? &tracks : nullptr, values);
    }
    return 0;
}

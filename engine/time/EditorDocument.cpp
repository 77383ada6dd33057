/*
 * Turns a timeline into the editor's XML and brings an edited document back. write builds text
 * from a TrackContainer; read scans a document by hand into tracks, bookmarks and rows; values
 * then puts those tracks into a container, looking up each key's row in the timeline and, if
 * given, the base. So read must succeed before values is called. Fatal problems go through fail,
 * which leaves the reason in error, while single keys that cannot be taken are listed in notes and
 * do not stop the run.
 */
#include "time/EditorDocument.h"

#include "core/XmlEscape.h"
#include "time/EditorKeys.h"
#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <set>

namespace {

// The text of an attribute value with its entities replaced; false for an
// entity that is not one.
bool unescaped(const std::string& raw, std::string& out) {
    static const std::map<std::string, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const size_t end = raw.find(';', i);
        if (end == std::string::npos) return false;
        const std::string entity = raw.substr(i + 1, end - i - 1);
        const auto found = named.find(entity);
        unsigned code = 0;
        if (found != named.end()) {
            out += found->second;
        } else if (entity.size() > 1 && entity[0] == '#') {
            // "&#65;" and "&#x41;" both give 'A'.
            const bool hex = entity[1] == 'x';
            const char* first = entity.data() + (hex ? 2 : 1);
            const char* last = entity.data() + entity.size();
            const auto [stop, problem] = std::from_chars(first, last, code, hex ? 16 : 10);
            // Codes stop at 0x7f, where one char is the whole UTF-8 character; the digits must
            // reach the ';', so "&#65x;" is refused.
            if (problem != std::errc() || stop != last || code == 0 || code > 0x7f) return false;
            out += static_cast<char>(code);
        } else {
            return false;
        }
        i = end;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attributes of a tag, name to unescaped value; false when malformed.
bool attributesOf(const std::string& text, std::map<std::string, std::string>& out) {
    size_t i = 0;
    while (true) {
        while (i < text.size() && isBlank(text[i])) ++i;
        // The text may end only between attributes; ending inside one is malformed.
        if (i == text.size()) return true;
        const size_t equals = text.find('=', i);
        if (equals == std::string::npos) return false;
        std::string name = text.substr(i, equals - i);
        // Drops blanks before the '=', so "rows =" still names rows.
        name.erase(std::find_if(name.begin(), name.end(), isBlank), name.end());
        i = equals + 1;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size() || (text[i] != '"' && text[i] != '\'')) return false;
        // The value ends at the quote character that opened it, so it may hold the other kind.
        const size_t close = text.find(text[i], i + 1);
        if (close == std::string::npos || !unescaped(text.substr(i + 1, close - i - 1), out[name])) return false;
        i = close + 1;
    }
}

// Reads a whole attribute as a number: absent, empty, out of range or followed by other
// characters, as in "12a", gives false. An unsigned T also refuses "-1".
template <class T>
bool number(const std::map<std::string, std::string>& attributes, const char* name, T& value) {
    const auto found = attributes.find(name);
    if (found == attributes.end()) return false;
    const std::string& word = found->second;
    const char* end = word.data() + word.size();
    const auto [stop, problem] = std::from_chars(word.data(), end, value);
    return problem == std::errc() && stop == end;
}

const TrackInterpolate* trackOf(const TrackContainer& container, const std::string& instance, const std::string& track) {
    const TrackSet* set = container.getTrackSet(instance);
    return set ? set->getTrack(track) : nullptr;
}

}  // namespace

bool EditorDocument::fail(const std::string& message) {
    error = message;
    return false;
}

bool EditorDocument::write(const TrackContainer& timeline, uint32_t rowCount) {
    std::string out = "<sync rows=\"" + std::to_string(rowCount) + "\">\n\t<tracks>\n";
    // Sorted and without duplicates: instances that start on the same row share one bookmark.
    std::set<uint32_t> starts;
    for (const auto& [instance, set] : timeline.getSets()) {
        std::string problem = timeline_text::nameProblem(instance, true);
        // values splits a track name at its first ':', so track "c" of instance "a:b" would come
        // back as track "b:c" of instance "a".
        if (problem.empty() && instance.find(':') != std::string::npos) problem = "holds a ':'";
        if (!problem.empty()) {
            return fail("instance '" + instance + "' " + problem + ", which the editor's track names cannot hold");
        }
        for (const StartStopKeyframe& k : set->getStartStop().getKeyframes()) {
            if (k.kind == StartKeyframe) starts.insert(k.row);
        }
        for (int i = 0; i < set->getTrackCount(); ++i) {
            const TrackInterpolate& track = set->getTrackAt(i);
            out += "\t\t<track name=\"" + xmlEscape(instance + ":" + track.getName()) + "\">\n";
            for (const InterpolateKeyframe& k : track.getKeyframes()) {
                out += "\t\t\t<key row=\"" + std::to_string(k.row) + "\" value=\"" + timeline_text::valueWord(k.value) +
                       "\" interpolation=\"" + std::to_string(EditorKeys::typeOf(k.interpolation)) + "\"/>\n";
            }
            out += "\t\t</track>\n";
        }
    }
    out += "\t</tracks>\n\t<bookmarks>\n";
    for (uint32_t row : starts) out += "\t\t<bookmark row=\"" + std::to_string(row) + "\"/>\n";
    out += "\t</bookmarks>\n</sync>\n";
    // Assigned only once everything is written, so a failed write leaves the earlier text in
    // place.
    text = out;
    return true;
}

// Text the editor can have written: not empty, not UTF-16, no control bytes.
bool EditorDocument::checkText(const std::string& xml) {
    if (xml.find_first_not_of(" \t\r\n") == std::string::npos) return fail("the document is empty");
    // A byte order mark, or a zero among the first two bytes, as when '<' is stored as 3C 00,
    // shows UTF-16.
    if (xml.compare(0, 2, "\xff\xfe") == 0 || xml.compare(0, 2, "\xfe\xff") == 0 ||
        (xml.size() > 1 && (xml[0] == '\0' || xml[1] == '\0'))) {
        return fail("the document is UTF-16; the editor's documents are UTF-8");
    }
    for (size_t i = 0; i < xml.size(); ++i) {
        const auto byte = static_cast<unsigned char>(xml[i]);
        // Bytes from 0x80 up pass, since UTF-8 uses them for characters beyond ASCII.
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f) {
            return fail("the document is not text: byte " + std::to_string(byte) + " at offset " + std::to_string(i));
        }
    }
    return true;
}

bool EditorDocument::read(const std::string& xml) {
    tracks.clear();
    bookmarks.clear();
    rows = 0;
    // open is the index of the track that takes keys; equal to tracks.size() it means none, as
    // here with tracks empty.
    open = 0;
    syncOpen = syncClosed = false;
    if (!checkText(xml)) return false;
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const bool special = xml.compare(at, 2, "<?") == 0 || xml.compare(at, 2, "<!") == 0;
        // A comment may hold '>' or a whole element in its text, so it is skipped up to "-->" and
        // not to the first '>'.
        const char* ending = xml.compare(at, 4, "<!--") == 0 ? "-->" : xml.compare(at, 2, "<?") == 0 ? "?>" : ">";
        const size_t end = xml.find(ending, at);
        if (end == std::string::npos) return fail("the document ends inside a tag");
        std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (special) continue;
        if (!tag.empty() && tag[0] == '/') {
            // For "/track " the blank is at 6 and 5 characters are taken; without a blank the
            // count stays huge and substr takes the rest.
            const std::string closing = tag.substr(1, tag.find_first_of(" \t\r\n") - 1);
            if (closing == "track") open = tracks.size();
            // A closing sync counts only after an opening one and with no track open, so a
            // document whose last track is left unclosed is reported as cut short.
            if (closing == "sync") syncClosed = syncOpen && open == tracks.size();
            continue;
        }
        const bool closed = !tag.empty() && tag.back() == '/';
        if (closed) tag.pop_back();
        const size_t nameEnd = static_cast<size_t>(std::find_if(tag.begin(), tag.end(), isBlank) - tag.begin());
        if (!readElement(tag.substr(0, nameEnd), tag.substr(nameEnd), closed)) return false;
    }
    if (!syncOpen) return fail("the document has no <sync> element: it is not an editor's document");
    if (!syncClosed) return fail("the document is cut short: its <sync> element is not closed");
    return true;
}

// A count of 100 gives 99; a count of 0, also the value when sync names none, sets no limit.
uint32_t EditorDocument::lastRow() const { return rows > 0 ? rows - 1 : UINT32_MAX; }

bool EditorDocument::readElement(const std::string& name, const std::string& attributeText, bool closed) {
    // Other elements are passed over before their attributes are read, so even malformed ones do
    // not fail the document.
    if (name != "sync" && name != "track" && name != "key" && name != "bookmark") return true;
    std::map<std::string, std::string> attributes;
    if (!attributesOf(attributeText, attributes)) return fail("a malformed <" + name + "> element");
    if (name == "sync") {
        syncOpen = true;
        syncClosed = closed;
        if (attributes.count("rows") && !number(attributes, "rows", rows)) return fail("the rows of <sync> are not a number");
    }
    if (name == "track") {
        if (!attributes.count("name")) return fail("a <track> without a name");
        tracks.push_back({attributes["name"], {}});
        // A self-closing track takes no keys, so open moves past it; otherwise open points at the
        // track just added.
        open = closed ? tracks.size() : tracks.size() - 1;
    }
    // A key outside an open track is skipped without an error.
    if (name == "key" && open < tracks.size()) {
        Key key;
        unsigned type = 0;
        // The type is read as unsigned and limited to 255 so that the cast to uint8_t below keeps
        // its value.
        if (!number(attributes, "row", key.row) || !number(attributes, "value", key.value) ||
            !number(attributes, "interpolation", type) || type > 255) {
            return fail("a <key> of track '" + tracks[open].name + "' without a row, a value or an interpolation");
        }
        key.type = static_cast<uint8_t>(type);
        tracks[open].keys.push_back(key);
    }
    if (name == "bookmark") {
        uint32_t row = 0;
        if (!number(attributes, "row", row)) return fail("a <bookmark> without a row");
        bookmarks.push_back(row);
    }
    return true;
}

bool EditorDocument::values(const TrackContainer& timeline, const TrackContainer* base, TrackContainer& into) {
    notes.clear();
    for (const Track& track : tracks) {
        const size_t colon = track.name.find(':');
        if (colon == std::string::npos) return fail("track '" + track.name + "' names no instance (instance:track)");
        const std::string instance = track.name.substr(0, colon);
        const std::string trackName = track.name.substr(colon + 1);
        // Sets and tracks are created when into lacks them, so a track without keys is carried
        // over too.
        if (!into.getTrackSet(instance)) into.addTrackSet(std::make_unique<TrackSet>(instance));
        TrackSet& set = *into.getTrackSet(instance);
        if (!set.getTrack(trackName)) set.addTrack(std::make_unique<TrackInterpolate>(trackName));
        TrackInterpolate& target = *set.getTrack(trackName);
        const TrackInterpolate* timelineTrack = trackOf(timeline, instance, trackName);
        const TrackInterpolate* baseTrack = base ? trackOf(*base, instance, trackName) : nullptr;
        for (const Key& key : track.keys) {
            // was is the timeline's key at this row and exported the base's; either is null when
            // there is none.
            const InterpolateKeyframe* was = timelineTrack ? timelineTrack->findKeyframe(key.row) : nullptr;
            const InterpolateKeyframe* exported = baseTrack ? baseTrack->findKeyframe(key.row) : nullptr;
            InterpolateKeyframe keyframe;
            std::string why;
            if (!EditorKeys::keyframeOf(key.row, key.value, key.type, exported, was, keyframe)) {
                why = "of unknown type " + std::to_string(key.type);
            } else if (!(was && timeline_text::sameKeyframe(keyframe, *was))) {
                // A key the timeline holds as it is changes nothing, whatever it holds.
                why = EditorKeys::refusal(key.row, key.value, lastRow());
            }
            if (why.empty()) {
                target.addKeyframe(keyframe);
                continue;
            }
            notes += "key at row " + std::to_string(key.row) + " of " + track.name + " not taken, " + why +
                     (was ? "; the timeline's key there stays as it was\n" : "\n");
            // Puts the timeline's own key into the result, so that a refused edit does not delete
            // it.
            if (was) target.addKeyframe(*was);
        }
    }
    // Also reached when keys were refused, so the caller must look at notes to learn of them.
    return true;
}

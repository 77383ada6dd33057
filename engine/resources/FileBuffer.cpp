/*
 * Moves whole files between disk or archive and one byte vector. A reading constructor loads
 * everything at once and the typed readers then advance a shared cursor; the writers append to the
 * same vector, which reaches the disk only in save(). A failed disk load leaves no stream and no
 * data, so callers test isLoaded() before reading.
 */
#include "resources/FileBuffer.h"

#include "resources/ResourceArchive.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Mode 3 has no name in OpenMode but opens the file just as Write does.
bool isWriteMode(int mode) { return mode == 1 || mode == 2 || mode == 3; }

bool isRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

FileBuffer::FileBuffer(const std::string& name, int openMode) : name(name), openMode(openMode) {
    openStream();
}

// Opens nothing: the buffer starts empty and not loaded, for loadFromArchive() or the append
// methods to fill. Without a stream, save() returns false.
FileBuffer::FileBuffer(const std::string& name) : name(name) {}

FileBuffer::~FileBuffer() {
    if (stream && stream->is_open()) stream->close();
}

void FileBuffer::openStream() {
    const bool writing = isWriteMode(openMode);
    std::ios::openmode mode = std::ios::in | std::ios::binary;
    // Append mode does not read the old content into data; the buffer holds only the new bytes,
    // which save() puts after the existing ones.
    if (openMode == 1) mode = std::ios::out | std::ios::app | std::ios::binary;
    if (openMode == 2 || openMode == 3) mode = std::ios::out | std::ios::trunc | std::ios::binary;

    // A directory opens as an input stream too, and seeking to its end
    // reports a bogus size of up to 4 GiB: only plain files are read.
    if (writing || isRegularFile(name)) stream = std::make_unique<std::fstream>(name, mode);
    // When writing, loaded means only that the file could be opened. When reading, it also needs
    // the full content to have arrived.
    loaded = stream && stream->is_open() && (writing || readWholeStream());
    if (!loaded) {
        stream.reset();
        data.clear();
    }
}

bool FileBuffer::readWholeStream() {
    stream->seekg(0, std::ios::end);
    const std::streamoff end = stream->tellg();
    stream->seekg(0, std::ios::beg);
    // tellg() gives -1 on failure, which becomes size 0 here rather than a huge unsigned number.
    size = end > 0 ? static_cast<uint32_t>(end) : 0;
    data.resize(size);
    if (size > 0) stream->read(reinterpret_cast<char*>(data.data()), size);
    // A short read (the file shrank, an I/O error) is a failed load, not a shorter file.
    return size == 0 || stream->gcount() == static_cast<std::streamsize>(size);
}

bool FileBuffer::loadFromArchive() {
    // A negative size marks an entry that cannot be loaded; zero is accepted as an empty entry.
    const int64_t entrySize = getArchiveEntrySize(name);
    if (entrySize < 0) {
        loaded = false;
        return false;
    }
    // Extraction goes into a separate buffer, so a failure leaves data as it was.
    std::vector<uint8_t> buffer(static_cast<size_t>(entrySize));
    if (extractArchiveEntry(name, buffer.data()) != 0) return false;
    // The entry goes after the bytes already held, so size is taken from the whole vector, not
    // from the entry.
    data.insert(data.end(), buffer.begin(), buffer.end());
    size = static_cast<uint32_t>(data.size());
    loaded = true;
    return true;
}

uint32_t FileBuffer::remaining() const {
    // The comparison comes first because setPosition() accepts a cursor beyond the end, where the
    // unsigned subtraction would wrap.
    return position < data.size() ? static_cast<uint32_t>(data.size() - position) : 0;
}

bool FileBuffer::readWord(uint32_t& word) {
    if (remaining() < 4) {
        overrun = true;
        // Moving the cursor to the end makes later word reads fail too. With 2 bytes left, the
        // read yields 0 and those 2 bytes are skipped, not returned as part of a value.
        position = static_cast<uint32_t>(data.size());
        word = 0;
        return false;
    }
    const uint8_t* p = data.data() + position;
    // Assembles the word byte by byte, so the result does not depend on the host's byte order: 34
    // 12 00 00 in hex gives 0x1234, or 4660.
    word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    position += 4;
    return true;
}

int32_t FileBuffer::readInt() {
    uint32_t word;
    readWord(word);
    return static_cast<int32_t>(word);
}

float FileBuffer::readFloat() {
    uint32_t word;
    readWord(word);
    float value;
    // Copies the bit pattern without converting the number: the word 0x3F800000 becomes 1.0, not
    // 1065353216.0.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

std::string FileBuffer::readCString() {
    std::string result;
    while (position < data.size()) {
        const char c = static_cast<char>(data[position++]);
        // An empty name comes back as "Object", so an empty result means that the terminator was
        // not found. The cursor is already past the zero byte.
        if (c == '\0') return result.empty() ? "Object" : result;
        result.push_back(c);
    }
    // The data ended before the terminating zero byte.
    overrun = true;
    return "";
}

void FileBuffer::appendByte(uint8_t b) { data.push_back(b); }

void FileBuffer::appendString(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }

void FileBuffer::appendUInt(uint32_t v) {
    // Lowest byte first, matching readWord(): 0x1234 is stored as 34 12 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(v >> shift));
}

void FileBuffer::appendInt(int32_t v) { appendUInt(static_cast<uint32_t>(v)); }

void FileBuffer::appendFloat(float v) {
    uint32_t word;
    std::memcpy(&word, &v, sizeof word);
    appendUInt(word);
}

bool FileBuffer::save() {
    // save() works once per object, since it closes the stream at the end.
    if (!stream || !stream->is_open()) return false;
    stream->write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    size = static_cast<uint32_t>(data.size());
    // Closing flushes the bytes to the file; a failure anywhere (full disk,
    // a stream opened for reading) leaves the fail state set.
    stream->close();
    return !stream->fail();
}

std::string FileBuffer::getText() const { return std::string(data.begin(), data.end()); }

std::vector<std::string> FileBuffer::getLines() const {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            line.push_back(c);
        }
    }
    // The text after the last line break counts as a line even when empty: "a\r\nb\n" gives "a",
    // "b" and "", and an empty file gives one empty line. A carriage return without a newline
    // after it stays in its line.
    lines.push_back(line);
    return lines;
}

// Unlike isRegularFile(), this also accepts directories.
bool fileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

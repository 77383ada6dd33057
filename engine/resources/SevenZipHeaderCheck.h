// SevenZipHeaderCheck: reads the header of a 7z archive through strict size
// checks before libarchive is given the archive.
//
// libarchive sizes its header tables by the counts the header claims (files,
// pack streams, folders, coders, substreams) and allocates before it finds out
// that the bytes to fill them are missing: a few dozen crafted bytes make it ask
// for gigabytes. This check walks the whole header first, the encoded
// (compressed) form included, which it decodes itself within a fixed bound, and
// passes only a header whose every count is backed by the bytes that hold it,
// whose streams lie inside the file and whose tables stay within fixed limits
// far above any demo's archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class SevenZipHeaderCheck {
public:
    // Reads size bytes at offset of the archive into bytes; false when it cannot.
    using Reader = std::function<bool(uint64_t offset, size_t size, std::vector<uint8_t>& bytes)>;

    // The largest header, stored or decoded, and the most entries of each kind.
    static constexpr uint64_t maxHeaderBytes = uint64_t(16) << 20;
    static constexpr uint64_t maxItems = uint64_t(1) << 16;

    SevenZipHeaderCheck(uint64_t archiveSize, Reader read) : archiveSize(archiveSize), read(std::move(read)) {}

    // True when the archive's header is sound enough to hand to libarchive.
    bool passes();

private:
    struct Folder;
    struct Streams;
    class Cursor;

    bool readStartHeader(std::vector<uint8_t>& header);
    bool decodeHeader(Cursor& in, std::vector<uint8_t>& header);
    bool readHeader(Cursor& in);
    bool readStreams(Cursor& in, Streams& streams);
    bool readPackInfo(Cursor& in, Streams& streams);
    bool readFolders(Cursor& in, Streams& streams);
    bool readFolder(Cursor& in, Folder& folder, Streams& streams);
    bool readSubStreams(Cursor& in, Streams& streams);
    bool readFiles(Cursor& in, uint64_t streamCount);
    bool readFileProperty(Cursor& in, uint64_t type, uint64_t fileCount, uint64_t& emptyStreams);

    uint64_t archiveSize;
    Reader read;
    // Where the next header starts: every packed stream ends before it.
    uint64_t headerStart = 0;
};

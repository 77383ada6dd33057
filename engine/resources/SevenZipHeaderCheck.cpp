/*
 * Walks the header of a 7z archive and accepts it only when its sizes, counts and positions agree
 * with each other and with the file. passes() checks the fixed start, fetches the next header,
 * unpacks it when it is encoded, and then parses the plain form. Each parser pulls values from a
 * Cursor whose failure is permanent, so several reads may be made before good() is tested. A
 * Streams record carries pack sizes and folders from one section to the next, and the file count
 * is finally compared with it. The start must be read first, because it sets headerStart, the
 * bound for all packed data.
 */
#include "resources/SevenZipHeaderCheck.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The property identifiers of the 7z header.
enum Property : uint8_t {
    End = 0x00,
    Header = 0x01,
    ArchiveProperties = 0x02,
    MainStreamsInfo = 0x04,
    FilesInfo = 0x05,
    PackInfo = 0x06,
    UnpackInfo = 0x07,
    SubStreamsInfo = 0x08,
    Size = 0x09,
    Crc = 0x0A,
    Folders = 0x0B,
    CodersUnpackSize = 0x0C,
    NumUnpackStream = 0x0D,
    EmptyStream = 0x0E,
    EmptyFile = 0x0F,
    Anti = 0x10,
    Name = 0x11,
    CreationTime = 0x12,
    AccessTime = 0x13,
    ModificationTime = 0x14,
    WinAttributes = 0x15,
    EncodedHeader = 0x17,
    StartPosition = 0x18,
};

constexpr uint8_t signature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr size_t startHeaderBytes = 32;
// The most coders and coder streams a folder may have.
constexpr uint64_t maxFolderStreams = 64;

// Starts at the last byte, the most significant one: for 34 12 the value goes from 0x12 to 0x1234.
// At most 8 bytes fit.
uint64_t littleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

uint32_t crcOf(const std::vector<uint8_t>& bytes, size_t from = 0) {
    return lzma_crc32(bytes.data() + from, bytes.size() - from, 0);
}

}  // namespace

// Reads the header's bytes front to back; any read past the end, or any count
// beyond its limit, fails the cursor for good and yields 0.
class SevenZipHeaderCheck::Cursor {
public:
    // The cursor does not own the bytes, and take() returns pointers into them, so the buffer must
    // outlive both.
    Cursor(const uint8_t* bytes, size_t size) : at(bytes), end(bytes + size) {}

    bool good() const { return ok; }
    // Returns false so that a reader can fail and yield 0 in one statement.
    bool fail() { return ok = false; }
    // Drops to 0 after a failure, which makes later reads of one byte or more fail too. take(0)
    // still returns a pointer then, so a non-null pointer alone does not prove that the cursor is
    // good.
    uint64_t remaining() const { return ok ? static_cast<uint64_t>(end - at) : 0; }

    uint8_t byte() {
        if (remaining() < 1) return fail();
        return *at++;
    }

    const uint8_t* take(uint64_t count) {
        if (remaining() < count) return fail(), nullptr;
        const uint8_t* taken = at;
        at += count;
        return taken;
    }

    uint64_t fixed(int count) {
        const uint8_t* bytes = take(static_cast<uint64_t>(count));
        return bytes ? littleEndian(bytes, count) : 0;
    }

    // The header's variable-length number: the leading one bits of the first
    // byte count the bytes that follow, its other bits are the top of the value.
    uint64_t number() {
        const uint8_t first = byte();
        uint64_t value = 0;
        // For 81 02 the first pass finds bit 0x80 set and reads 0x02 as the low byte; the second
        // finds 0x40 clear and puts the remaining bits, 1, above it, giving 0x0102 = 258. A first
        // byte of FF is followed by eight full bytes.
        for (int i = 0; i < 8; ++i) {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> i);
            if (!(first & mask)) return value | (uint64_t(first & (mask - 1)) << (8 * i));
            value |= uint64_t(byte()) << (8 * i);
        }
        return value;
    }

    // A count of things that each take at least one byte of what follows.
    uint64_t count(uint64_t limit) {
        const uint64_t value = number();
        // Comparing with the bytes left keeps a short header from claiming a huge count, so
        // callers may size a vector by the result.
        if (value > limit || value > remaining()) return fail();
        return value;
    }

    bool expect(uint8_t property) { return byte() == property || fail(); }

    // A bit vector of count bits, most significant first; yields the bits set.
    uint64_t bits(uint64_t count) {
        // Rounds up to whole bytes: 10 bits take 2 bytes, and item 9 is then bit 6 of the second
        // one.
        const uint8_t* bytes = take((count + 7) / 8);
        if (!bytes) return 0;
        uint64_t set = 0;
        for (uint64_t i = 0; i < count; ++i) set += (bytes[i / 8] >> (7 - i % 8)) & 1;
        return set;
    }

    // "All defined" or a bit vector: how many of count items are defined.
    uint64_t defined(uint64_t count) { return byte() ? count : bits(count); }

    // The same, item by item; count must already be within a limit.
    std::vector<bool> definedFlags(uint64_t count) {
        if (byte()) return std::vector<bool>(count, true);
        const uint8_t* bytes = take((count + 7) / 8);
        // Stays empty when the bytes are missing, so a caller must test good() before indexing by
        // item.
        std::vector<bool> flags(bytes ? count : 0);
        for (uint64_t i = 0; i < flags.size(); ++i) flags[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
        return flags;
    }

    // Skips the 4-byte checksums without comparing them with any data.
    void digests(uint64_t count) { take(defined(count) * 4); }

private:
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;
};

// What the check keeps of a folder: its first coder's method and properties
// (all an encoded header needs), its sizes and checksum.
struct SevenZipHeaderCheck::Folder {
    std::vector<uint8_t> method;
    std::vector<uint8_t> properties;
    uint64_t coders = 0;
    uint64_t outStreams = 0;
    // Holds the size of the folder's last output stream, so it is the whole story only when
    // outStreams is 1.
    uint64_t unpackSize = 0;
    bool hasCrc = false;
    uint32_t crc = 0;
    // Stays 1 when the header gives no stream counts: such a folder then holds a single file.
    uint64_t substreams = 1;
};

struct SevenZipHeaderCheck::Streams {
    // Counted from the end of the 32-byte start header, not from the start of the file.
    uint64_t packPosition = 0;
    std::vector<uint64_t> packSizes;
    std::vector<Folder> folders;
    // Streams the folders consume, which may not exceed the number of packSizes.
    uint64_t packedStreams = 0;
    // Summed over all folders, so that many small folders together still meet the item limit.
    uint64_t coders = 0;
};

bool SevenZipHeaderCheck::passes() {
    std::vector<uint8_t> header;
    if (!readStartHeader(header)) return false;
    // A next header of size 0 is accepted: the archive has no entries.
    if (header.empty()) return true;
    Cursor in(header.data(), header.size());
    if (header[0] != EncodedHeader) return readHeader(in);
    std::vector<uint8_t> decoded;
    // The decoded bytes must begin with a plain header, so an encoded header inside another is
    // refused.
    if (!decodeHeader(in, decoded) || decoded.empty() || decoded[0] != Header) return false;
    Cursor plain(decoded.data(), decoded.size());
    return readHeader(plain);
}

// The fixed start of the file: signature, version, and where the next header
// lies, which must be inside the file and within the header limit.
bool SevenZipHeaderCheck::readStartHeader(std::vector<uint8_t>& header) {
    std::vector<uint8_t> start;
    if (archiveSize < startHeaderBytes || !read(0, startHeaderBytes, start)) return false;
    if (std::memcmp(start.data(), signature, sizeof signature) != 0 || start[6] != 0) return false;
    // The checksum stored at byte 8 covers bytes 12 to 31, that is the offset, size and checksum
    // of the next header.
    if (littleEndian(&start[8], 4) != crcOf(start, 12)) return false;
    const uint64_t offset = littleEndian(&start[12], 8);
    const uint64_t size = littleEndian(&start[20], 8);
    const uint64_t room = archiveSize - startHeaderBytes;
    // Testing offset first keeps room - offset from wrapping. In a 100-byte file room is 68; with
    // offset 60 a size of 8 fits and 9 fails.
    if (offset > room || size > room - offset || size > maxHeaderBytes) return false;
    headerStart = startHeaderBytes + offset;
    if (size == 0) return true;
    return read(headerStart, static_cast<size_t>(size), header) && crcOf(header) == littleEndian(&start[28], 4);
}

// An encoded header: one folder of one coder (copy, LZMA or LZMA2, the forms
// 7-Zip writes) over one packed stream, decoded here within the header limit,
// dictionary included.
bool SevenZipHeaderCheck::decodeHeader(Cursor& in, std::vector<uint8_t>& header) {
    Streams streams;
    // Steps over the EncodedHeader byte that passes() has already looked at.
    in.byte();
    if (!readStreams(in, streams) || streams.packSizes.size() != 1 || streams.folders.size() != 1) return false;
    const Folder& folder = streams.folders[0];
    const uint64_t packSize = streams.packSizes[0];
    if (folder.coders != 1 || folder.outStreams != 1 || folder.unpackSize > maxHeaderBytes || packSize > maxHeaderBytes) return false;
    std::vector<uint8_t> packed;
    // readPackInfo has checked that this range ends at or before headerStart, so it lies inside
    // the file.
    if (!read(startHeaderBytes + streams.packPosition, static_cast<size_t>(packSize), packed)) return false;

    const std::vector<uint8_t> copy = {0x00}, lzma = {0x03, 0x01, 0x01}, lzma2 = {0x21};
    if (folder.method == copy) {
        header = std::move(packed);
    } else {
        const lzma_vli id = folder.method == lzma ? LZMA_FILTER_LZMA1 : folder.method == lzma2 ? LZMA_FILTER_LZMA2 : 0;
        if (id == 0) return false;
        lzma_filter filters[2] = {{id, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_properties_decode(&filters[0], nullptr, folder.properties.data(), folder.properties.size()) != LZMA_OK)
            return false;
        // The dictionary never needs to be larger than what it decodes.
        auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
        // Bounds the decoder's memory by the output instead of the stated dictionary: for 1000
        // bytes of output and a stated 64 MiB, the dictionary becomes the library minimum of 4096
        // bytes.
        options->dict_size = std::min<uint64_t>(options->dict_size, std::max<uint64_t>(folder.unpackSize, LZMA_DICT_SIZE_MIN));
        lzma_stream stream = LZMA_STREAM_INIT;
        const bool ready = lzma_raw_decoder(&stream, filters) == LZMA_OK;
        // The properties call allocated the options with malloc, as no allocator was passed; the
        // decoder has taken what it needs by now, so they are freed whether or not it started.
        std::free(options);
        if (!ready) return false;
        header.resize(static_cast<size_t>(folder.unpackSize));
        stream.next_in = packed.data();
        stream.avail_in = packed.size();
        stream.next_out = header.data();
        stream.avail_out = header.size();
        // All input is present, hence LZMA_FINISH. Input that runs out early ends the loop with an
        // error status, and a full output is accepted without an end marker, which raw LZMA data
        // may lack.
        lzma_ret status = LZMA_OK;
        while (status == LZMA_OK && stream.avail_out > 0) status = lzma_code(&stream, LZMA_FINISH);
        lzma_end(&stream);
        if ((status != LZMA_OK && status != LZMA_STREAM_END) || stream.avail_out > 0) return false;
    }
    // The size comparison matters for the copy method, where nothing else ties the packed length
    // to the stated one.
    return header.size() == folder.unpackSize && (!folder.hasCrc || crcOf(header) == folder.crc);
}

// Accepts the stream section once and only before the file section, because the file count is
// checked against the folders. A repeated, misplaced or unknown section ends in the final branch
// and fails.
bool SevenZipHeaderCheck::readHeader(Cursor& in) {
    Streams streams;
    bool streamsRead = false, filesRead = false;
    in.expect(Header);
    for (uint8_t property = in.byte(); in.good() && property != End; property = in.byte()) {
        if (property == ArchiveProperties) {
            while (in.good() && in.byte() != End) in.take(in.number());
        } else if (property == MainStreamsInfo && !streamsRead && !filesRead) {
            streamsRead = true;
            if (!readStreams(in, streams)) return false;
        } else if (property == FilesInfo && !filesRead) {
            filesRead = true;
            // Without a stream section there are no folders, the sum stays 0, and every file must
            // be marked as having no stream.
            uint64_t streamCount = 0;
            for (const Folder& folder : streams.folders) streamCount += folder.substreams;
            if (!readFiles(in, streamCount)) return false;
        } else {
            return false;
        }
    }
    return in.good();
}

bool SevenZipHeaderCheck::readStreams(Cursor& in, Streams& streams) {
    for (uint8_t property = in.byte(); in.good() && property != End; property = in.byte()) {
        const bool parsed = property == PackInfo         ? readPackInfo(in, streams)
                            : property == UnpackInfo     ? readFolders(in, streams)
                            : property == SubStreamsInfo ? readSubStreams(in, streams)
                                                         : false;
        if (!parsed) return in.fail();
    }
    // Compared only after all sections are read, since the folders' needs and the pack sizes come
    // from different ones.
    return in.good() && streams.packedStreams <= streams.packSizes.size();
}

// The packed streams, which lie one after the other before the next header.
bool SevenZipHeaderCheck::readPackInfo(Cursor& in, Streams& streams) {
    streams.packPosition = in.number();
    const uint64_t count = in.count(maxItems);
    if (!in.good() || !streams.packSizes.empty() || streams.packPosition > headerStart - startHeaderBytes)
        return in.fail();
    // end never passes headerStart, so the subtraction below cannot wrap. With headerStart 132 and
    // packPosition 20 it starts at 52; a first size of 80 just fits and 81 fails.
    uint64_t end = startHeaderBytes + streams.packPosition;
    for (uint8_t property = in.byte(); in.good() && property != End; property = in.byte()) {
        if (property == Size && streams.packSizes.empty()) {
            for (uint64_t i = 0; i < count && in.good(); ++i) {
                streams.packSizes.push_back(in.number());
                if (streams.packSizes.back() > headerStart - end) return in.fail();
                end += streams.packSizes.back();
            }
        } else if (property == Crc) {
            in.digests(count);
        } else {
            return in.fail();
        }
    }
    // Catches a missing size list: a count above 0 with no sizes fails, while a count of 0 needs
    // none.
    return streams.packSizes.size() == count || in.fail();
}

bool SevenZipHeaderCheck::readFolders(Cursor& in, Streams& streams) {
    in.expect(Folders);
    const uint64_t count = in.count(maxItems);
    // The byte after the count must be 0, meaning the folder definitions follow here and are not
    // stored elsewhere.
    if (in.byte() != 0 || !streams.folders.empty()) return in.fail();
    streams.folders.resize(static_cast<size_t>(count));
    for (Folder& folder : streams.folders)
        if (!readFolder(in, folder, streams)) return false;
    in.expect(CodersUnpackSize);
    // One size is stored per output stream, for all folders in turn; each must be read to stay in
    // step, though just the last is kept.
    for (Folder& folder : streams.folders)
        for (uint64_t i = 0; i < folder.outStreams; ++i) folder.unpackSize = in.number();
    for (uint8_t property = in.byte(); in.good() && property != End; property = in.byte()) {
        if (property != Crc) return in.fail();
        const std::vector<bool> defined = in.definedFlags(count);
        // The good() test comes before defined[i] is touched, because the flags are empty when
        // their bytes were missing.
        for (uint64_t i = 0; i < count && in.good(); ++i) {
            streams.folders[i].hasCrc = defined[i];
            if (defined[i]) streams.folders[i].crc = static_cast<uint32_t>(in.fixed(4));
        }
    }
    return in.good();
}

// A folder: its coders, the pairs binding one coder's output to another's
// input, and the inputs fed from packed streams.
bool SevenZipHeaderCheck::readFolder(Cursor& in, Folder& folder, Streams& streams) {
    folder.coders = in.number();
    // Each coder takes at least its flag byte, so more coders than bytes left cannot be real.
    if (folder.coders == 0 || folder.coders > maxFolderStreams || folder.coders > in.remaining()) return in.fail();
    streams.coders += folder.coders;
    if (streams.coders > maxItems) return in.fail();
    uint64_t inStreams = 0;
    for (uint64_t i = 0; i < folder.coders && in.good(); ++i) {
        // The low four bits give the length of the method id, 0x10 announces explicit stream
        // counts and 0x20 announces properties. So 0x23 means a 3-byte id with properties, one
        // input and one output.
        const uint8_t flags = in.byte();
        // Alternative methods (0x80) and the reserved bit were never written by any archiver.
        if (flags & 0xC0) return in.fail();
        const uint8_t* id = in.take(flags & 0x0F);
        const uint64_t coderIn = flags & 0x10 ? in.number() : 1;
        const uint64_t coderOut = flags & 0x10 ? in.number() : 1;
        if (coderIn > maxFolderStreams || coderOut > maxFolderStreams) return in.fail();
        // With at most 64 coders of at most 64 streams each, the sums stay within 4096 and cannot
        // overflow before they are tested below.
        inStreams += coderIn;
        folder.outStreams += coderOut;
        const uint64_t propertyBytes = flags & 0x20 ? in.number() : 0;
        const uint8_t* properties = in.take(propertyBytes);
        // Must precede the assigns, as id or properties may be null after a failed read.
        if (!in.good()) return false;
        if (i == 0) {
            folder.method.assign(id, id + (flags & 0x0F));
            folder.properties.assign(properties, properties + propertyBytes);
        }
    }
    if (inStreams > maxFolderStreams || folder.outStreams > maxFolderStreams || folder.outStreams == 0 ||
        inStreams < folder.outStreams - 1)
        return in.fail();
    // Every output but the final one feeds another coder. Four coders with 7 inputs and 4 outputs
    // in all have 3 pairs, which leaves 4 inputs for packed streams.
    const uint64_t bindPairs = folder.outStreams - 1;
    for (uint64_t i = 0; i < bindPairs; ++i)
        if (in.number() >= inStreams || in.number() >= folder.outStreams) return in.fail();
    const uint64_t packed = inStreams - bindPairs;
    if (packed == 0) return in.fail();
    // A single packed stream has no index in the header, since the one unbound input is implied;
    // reading one would put the cursor out of step.
    if (packed > 1)
        for (uint64_t i = 0; i < packed; ++i)
            if (in.number() >= inStreams) return in.fail();
    streams.packedStreams += packed;
    return in.good();
}

// How the folders' outputs split into the files' streams.
bool SevenZipHeaderCheck::readSubStreams(Cursor& in, Streams& streams) {
    uint64_t total = streams.folders.size();
    for (uint8_t property = in.byte(); in.good() && property != End; property = in.byte()) {
        if (property == NumUnpackStream) {
            total = 0;
            for (Folder& folder : streams.folders) {
                folder.substreams = in.count(maxItems);
                total += folder.substreams;
                // Tested after each folder, so the total stays bounded however many folders there
                // are.
                if (total > maxItems) return in.fail();
            }
        } else if (property == Size) {
            // The last size of each folder is left out of the header, as it follows from the
            // folder's unpack size: 3 substreams store 2 sizes, and 0 or 1 store none.
            for (const Folder& folder : streams.folders)
                for (uint64_t i = 1; i < folder.substreams; ++i) in.number();
        } else if (property == Crc) {
            // A folder with one substream and its own checksum stores none here. One such folder
            // beside a folder of 3 substreams leaves 3 checksums to skip.
            uint64_t unknown = 0;
            for (const Folder& folder : streams.folders)
                unknown += folder.substreams == 1 && folder.hasCrc ? 0 : folder.substreams;
            in.digests(unknown);
        } else {
            return in.fail();
        }
    }
    return in.good();
}

// The files: each one with a stream takes the next of the folders' streams,
// so the two counts must agree.
bool SevenZipHeaderCheck::readFiles(Cursor& in, uint64_t streamCount) {
    const uint64_t fileCount = in.count(maxItems);
    uint64_t emptyStreams = 0;
    for (uint64_t type = in.number(); in.good() && type != End; type = in.number()) {
        const uint64_t size = in.number();
        const uint8_t* bytes = in.take(size);
        if (!bytes) return false;
        // Each property gets a cursor over its own bytes, so a wrong count inside it cannot run
        // into the next property; the outer cursor has already moved past.
        Cursor property(bytes, static_cast<size_t>(size));
        if (!readFileProperty(property, type, fileCount, emptyStreams)) return in.fail();
    }
    // emptyStreams counts bits among fileCount, so the subtraction cannot wrap. With 5 files of
    // which 2 are empty, the folders must supply exactly 3 streams.
    return (in.good() && fileCount - emptyStreams == streamCount) || in.fail();
}

bool SevenZipHeaderCheck::readFileProperty(Cursor& in, uint64_t type, uint64_t fileCount, uint64_t& emptyStreams) {
    switch (type) {
    case EmptyStream:
        emptyStreams = in.bits(fileCount);
        break;
    case EmptyFile:
    case Anti:
        // These vectors have one bit per empty stream, not per file, so their length depends on an
        // EmptyStream property read earlier; until then emptyStreams is 0.
        in.bits(emptyStreams);
        break;
    case Name: {
        // After a leading 0 byte the names are UTF-16 units, so an odd number of bytes cannot be a
        // valid list.
        if (in.byte() != 0 || in.remaining() % 2 != 0) return false;
        uint64_t names = 0;
        // Each zero unit closes a name. The units a 0 b 0 count as 2 names, while a 0 b ends
        // unterminated and fails; an empty list fits 0 files.
        bool terminated = true;
        while (in.remaining() > 0) {
            terminated = in.fixed(2) == 0;
            names += terminated;
        }
        return terminated && names == fileCount;
    }
    case CreationTime:
    case AccessTime:
    case ModificationTime:
    case StartPosition:
    case WinAttributes: {
        const uint64_t defined = in.defined(fileCount);
        if (in.byte() != 0) return false;
        // Values are stored only for defined items, at 4 bytes for attributes and 8 for times and
        // start positions; the contents are skipped.
        in.take(defined * (type == WinAttributes ? 4 : 8));
        break;
    }
    // An unknown type passes unread, as readFiles has already checked that its bytes are present.
    default:
        break;
    }
    return in.good();
}

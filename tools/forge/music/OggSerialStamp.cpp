/*
 * Walks an Ogg stream page by page, overwrites the serial number in each header and recomputes the
 * page checksum that this change invalidates. Each page's length comes from its own segment table,
 * so a page is measured and checked against the remaining bytes before it is altered.
 */
#include "forge/music/OggSerialStamp.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t headerSize = 27;  // fixed part of a page header
constexpr size_t serialOffset = 14;
constexpr size_t checksumOffset = 22;
constexpr size_t segmentCountOffset = 26;

void putLittleEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each entry is a byte's effect after eight shifts, so checksum() can work a byte at a time; entry
// 1 is the polynomial itself.
std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04c11db7u : value << 1;
        table[i] = value;
    }
    return table;
}

}  // namespace

// CRC-32 as Ogg defines it: polynomial 0x04c11db7, no reflection, start 0.
uint32_t OggSerialStamp::checksum(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = makeTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

// Works in place: on failure, pages before the bad one are already stamped, so the caller should
// discard the bytes. Empty input succeeds unchanged.
bool OggSerialStamp::apply(std::vector<uint8_t>& bytes, uint32_t serial, std::string& error) {
    size_t offset = 0;
    while (offset < bytes.size()) {
        size_t left = bytes.size() - offset;
        uint8_t* page = bytes.data() + offset;
        if (left < headerSize || std::memcmp(page, "OggS", 4) != 0) {
            error = "no Ogg page header at byte " + std::to_string(offset);
            return false;
        }
        size_t segments = page[segmentCountOffset];
        if (left < headerSize + segments) {
            error = "page at byte " + std::to_string(offset) + " is cut short in its segment table";
            return false;
        }
        size_t bodySize = 0;
        // Each table entry is one segment's length: entries 255, 255 and 10 make a body of 520
        // bytes and a page of 27 + 3 + 520 = 550.
        for (size_t s = 0; s < segments; ++s) bodySize += page[headerSize + s];
        size_t pageSize = headerSize + segments + bodySize;
        if (left < pageSize) {
            error = "page at byte " + std::to_string(offset) + " is cut short in its body";
            return false;
        }
        putLittleEndian(page + serialOffset, serial);
        // Ogg computes the checksum with its own field set to zero, so the old value must be
        // cleared first.
        putLittleEndian(page + checksumOffset, 0);
        putLittleEndian(page + checksumOffset, checksum(page, pageSize));
        offset += pageSize;
    }
    return true;
}

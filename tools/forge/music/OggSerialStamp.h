// OggSerialStamp: gives every page of an Ogg stream one fixed serial number
// and recomputes the page checksums. The encoder picks a serial from the
// clock; stamping it makes the song file identical on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OggSerialStamp {
public:
    // False, with a reason naming the page offset, when the bytes are not whole Ogg pages.
    static bool apply(std::vector<uint8_t>& bytes, uint32_t serial, std::string& error);

private:
    static uint32_t checksum(const uint8_t* data, size_t size);
};

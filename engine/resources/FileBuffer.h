// FileBuffer: a whole file in memory, read from disk or from the resource
// archive, with little-endian 32-bit readers and writers.
//
// Every format reader in the engine reads through this class. The readers
// never leave the buffer: a read past the end yields 0 (or an empty string)
// and raises the overrun flag, which the format readers test to fail cleanly.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class FileBuffer {
public:
    enum OpenMode { Read = 0, Append = 1, Write = 2 };

    FileBuffer(const std::string& name, int openMode);
    explicit FileBuffer(const std::string& name);
    ~FileBuffer();

    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    bool loadFromArchive();

    bool isLoaded() const { return loaded; }
    void setLoaded(bool flag) { loaded = flag; }
    std::string getName() const { return name; }
    uint32_t getSize() const { return static_cast<uint32_t>(data.size()); }

    void setPosition(uint32_t pos) { position = pos; }
    uint32_t getPosition() const { return position; }
    // Bytes left between the cursor and the end; 0 when the cursor is past it.
    uint32_t remaining() const;
    // True once any read wanted bytes beyond the end of the data.
    bool hasOverrun() const { return overrun; }

    int32_t readInt();
    float readFloat();
    std::string readCString();

    void appendByte(uint8_t b);
    void appendString(const std::string& s);
    void appendInt(int32_t v);
    void appendUInt(uint32_t v);
    void appendFloat(float v);
    bool save();

    std::string getText() const;
    std::vector<std::string> getLines() const;
    std::vector<uint8_t> getBytes() const { return data; }
    const std::vector<uint8_t>& bytes() const { return data; }

private:
    void openStream();
    bool readWholeStream();
    bool readWord(uint32_t& word);

    std::string name;
    std::vector<uint8_t> data;
    std::unique_ptr<std::fstream> stream;
    int openMode = Read;
    uint32_t size = 0;
    uint32_t position = 0;
    bool loaded = false;
    bool overrun = false;
};

// True when the operating system can stat the path.
bool fileExists(const std::string& path);

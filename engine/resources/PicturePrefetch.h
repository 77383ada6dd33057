// PicturePrefetch: decodes a list of pictures on worker threads while the
// resource stage walks its entries in order and makes each texture on the
// thread that owns the OpenGL context. Decoding is most of a picture's load
// time, so the stage's log and its order stay as they are while the
// machine's cores share the decoding.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Image;

class PicturePrefetch {
public:
    // Starts decoding the named pictures (resource names, read in mode).
    PicturePrefetch(const std::vector<std::string>& names, int mode);
    // Waits for the pictures being decoded; the rest are not decoded.
    ~PicturePrefetch();

    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The decoded picture of name, none when it is missing or does not
    // decode. Waits for the workers when they have not got to it yet; a name
    // that was not in the list, or was taken before, is decoded here.
    std::unique_ptr<Image> take(const std::string& name);

private:
    struct Slot {
        std::string name;
        std::unique_ptr<Image> picture;
        bool claimed = false;  // by a worker
        bool decoded = false;
        bool taken = false;    // by take(); workers skip it
    };

    void work();
    bool nextSlot(size_t& index);

    int mode;
    std::vector<Slot> slots;
    std::map<std::string, size_t> slotOf;
    size_t next = 0;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable decoded;
    std::vector<std::thread> workers;
};

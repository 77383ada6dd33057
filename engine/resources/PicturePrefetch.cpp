/*
 * Decodes pictures on up to four worker threads and hands each one out by name. The constructor
 * fills the slots before it starts a thread, so the list does not move while workers hold indices
 * into it. Workers claim slots in list order under the mutex and decode outside it. take() waits
 * for a claimed slot, or marks an unclaimed one so that workers pass over it.
 */
#include "resources/PicturePrefetch.h"

#include "resources/Image.h"
#include "resources/ResourceAccess.h"

#include <algorithm>

namespace {

constexpr unsigned maxWorkers = 4;

}  // namespace

PicturePrefetch::PicturePrefetch(const std::vector<std::string>& names, int mode) : mode(mode) {
    for (const std::string& name : names) {
        if (!slotOf.emplace(name, slots.size()).second) continue;
        slots.emplace_back();
        slots.back().name = name;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>({cores, maxWorkers, slots.size()});
    for (size_t i = 0; i < count; ++i) workers.emplace_back(&PicturePrefetch::work, this);
}

PicturePrefetch::~PicturePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    // A worker sees stopping only in nextSlot, so the join lasts until the picture it is decoding
    // is done.
    for (std::thread& worker : workers) worker.join();
}

bool PicturePrefetch::nextSlot(size_t& index) {
    std::lock_guard<std::mutex> lock(mutex);
    while (!stopping && next < slots.size()) {
        index = next++;
        if (!slots[index].taken) {
            slots[index].claimed = true;
            return true;
        }
    }
    return false;
}

void PicturePrefetch::work() {
    size_t index = 0;
    while (nextSlot(index)) {
        std::unique_ptr<Image> picture = loadPicture(slots[index].name, mode);
        std::lock_guard<std::mutex> lock(mutex);
        slots[index].picture = std::move(picture);
        slots[index].decoded = true;
        decoded.notify_all();
    }
}

std::unique_ptr<Image> PicturePrefetch::take(const std::string& name) {
    const auto found = slotOf.find(name);
    if (found != slotOf.end()) {
        Slot& slot = slots[found->second];
        std::unique_lock<std::mutex> lock(mutex);
        if (!slot.taken) {
            slot.taken = true;
            if (slot.claimed) {
                decoded.wait(lock, [&] { return slot.decoded; });
                return std::move(slot.picture);
            }
        }
    }
    // Reached for an unlisted name, a second take or an unclaimed slot; the lock is released by
    // now, so workers carry on.
    return loadPicture(name, mode);
}

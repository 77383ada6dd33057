// The sync-tracker editor's messages: the input is the byte stream the editor
// sends, its greeting first. As the live link does, the greeting is compared
// and then messages are read from the front of the received bytes until one
// needs more bytes or the stream cannot be followed.
#include "dev/sync/SyncProtocol.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sync_protocol::editorGreetingSize ||
        std::memcmp(data, sync_protocol::editorGreeting, sync_protocol::editorGreetingSize) != 0) {
        return 0;
    }
    size_t offset = sync_protocol::editorGreetingSize;
    for (;;) {
        sync_protocol::Message message;
        size_t used = 0;
        std::string error;
        const sync_protocol::Parsed parsed = sync_protocol::parse(data + offset, size - offset, message, used, error);
        if (parsed != sync_protocol::Parsed::Complete) break;
        // A complete message takes at least its command byte and no more than was given.
        if (used == 0 || used > size - offset) std::abort();
        offset += used;
    }
    return 0;
}

// The track compiler's timeline text parser, and the printer on what it accepts.
#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TrackContainer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TrackContainer container;
    TimelineParser parser;
    if (parser.parse(std::string(reinterpret_cast<const char*>(data), size), container)) TimelinePrinter::print(container);
    return 0;
}

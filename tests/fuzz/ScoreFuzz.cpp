// The forge's music score parser.
#include "forge/music/ScoreParser.h"

#include <string>

// The text is passed in memory; "score.txt" is never written here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScoreParser parser("score.txt");
    parser.parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

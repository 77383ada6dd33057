// The editor's three-way merge against its model: the input chooses the
// timeline, the keys the editor started from, the hand edits and the editor's
// edits (see tests/support/MergeModel.h); any difference from the model stops
// the run with the case.
#include "../support/MergeModel.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t used = 0;
    const merge_model::Pick pick = [&](uint32_t n) { return used < size ? data[used++] % n : 0u; };
    const merge_model::Case c = merge_model::randomCase(pick);
    const std::string problem = merge_model::check(c);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n%s", problem.c_str(), c.text.c_str());
        std::abort();
    }
    return 0;
}

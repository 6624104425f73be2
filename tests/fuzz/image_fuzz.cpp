// libFuzzer entry over the image decode path of texture loads;
// tests/fuzz/image_fuzz_replay_test.cpp replays tests/fuzz/image_corpus through the same input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/image_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vzfuzz::ImageFuzzInput input;
    const std::vector<std::string> faults = input.run({data, size});
    for (const std::string& fault : faults)
        std::fprintf(stderr, "broken promise: %s\n", fault.c_str());
    if (!faults.empty()) std::abort();
    return 0;
}

// libFuzzer entry over the package load path; tests/e2e/package_fuzz_replay_test.cpp replays the
// corpus through the same input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/package_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vzfuzz::PackageFuzzInput input;
    const std::vector<std::string> faults = input.run({data, size});
    for (const std::string& fault : faults)
        std::fprintf(stderr, "broken promise: %s\n", fault.c_str());
    if (!faults.empty()) std::abort();
    return 0;
}

// Replays the image fuzzer's corpus (seed images and inputs that once broke the decode path)
// through the fuzzer's own input, so the sanitizer build of the tests catches regressions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/image_fuzz_input.h"

namespace {

namespace fs = std::filesystem;

TEST(ImageFuzzReplay, EveryCorpusImageKeepsEveryPromise) {
    const fs::path corpus = fs::path(VZ_SOURCE_DIR) / "tests" / "fuzz" / "image_corpus";
    vzfuzz::ImageFuzzInput input;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_EQ(bytes.size(), entry.file_size());
        EXPECT_THAT(input.run(bytes), ::testing::IsEmpty());
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << corpus;
}

}  // namespace

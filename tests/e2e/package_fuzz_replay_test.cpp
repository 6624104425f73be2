// Replays the package fuzzer's corpus (seed packages and inputs that once broke the load path)
// through the fuzzer's own input, drawn by the renderer, so the sanitizer build of the tests
// catches regressions. Without a renderer the inputs are only loaded, except where the renderer
// is required (VZ_REQUIRE_RENDERER=1), where that fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/package_fuzz_input.h"
#include "support/renderer_required.h"

namespace {

namespace fs = std::filesystem;

fs::path corpusFolder() {
    return fs::path(VZ_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    std::error_code missing;  // reported by the test below, not at start-up
    for (const auto& entry : fs::directory_iterator(corpusFolder(), missing))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackageFuzzReplay : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() { input = std::make_unique<vzfuzz::PackageFuzzInput>(); }
    static void TearDownTestSuite() { input.reset(); }

    static inline std::unique_ptr<vzfuzz::PackageFuzzInput> input;
};

TEST_P(PackageFuzzReplay, KeepsEveryPromise) {
    const fs::path file = corpusFolder() / GetParam();
    if (!input->drawing() && vztest::rendererRequired())
        FAIL() << "the renderer is required (VZ_REQUIRE_RENDERER=1): " << input->rendererProblem();
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), fs::file_size(file)) << "cannot read " << file;
    EXPECT_THAT(input->run(bytes), ::testing::IsEmpty());
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

TEST(PackageFuzzCorpus, IsThere) {
    EXPECT_FALSE(corpusFiles().empty()) << corpusFolder();
}

INSTANTIATE_TEST_SUITE_P(Corpus, PackageFuzzReplay, ::testing::ValuesIn(corpusFiles()), testName);

}  // namespace

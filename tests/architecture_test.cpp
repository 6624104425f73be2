// The include rules the layers' include roots cannot enforce by themselves: a path may not step
// out of its root, and only the platform reaches into the scene-package loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string path;
};

// The path of a line `#include "<path>"`, if it is one.
std::optional<std::string> quotedInclude(std::string_view line) {
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') return std::nullopt;
    const size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string_view::npos || line.substr(word, 7) != "include") return std::nullopt;
    const size_t open = line.find('"', word + 7);
    const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
}

std::vector<Include> includesUnderSrc() {
    const fs::path src = fs::path(VZ_SOURCE_DIR) / "src";
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            if (auto path = quotedInclude(text))
                out.push_back({fs::relative(entry.path(), src).string(), line, *path});
        }
    }
    return out;
}

std::string where(const Include& inc) {
    return inc.file + ":" + std::to_string(inc.line) + " includes \"" + inc.path + "\"";
}

TEST(ArchitectureTest, IncludesNeverStepOutOfTheirRoot) {
    for (const Include& inc : includesUnderSrc()) {
        EXPECT_EQ(inc.path.find(".."), std::string::npos) << where(inc);
        EXPECT_NE(inc.path.front(), '/') << where(inc);
    }
}

TEST(ArchitectureTest, OnlyThePlatformReachesTheLoadersInternals) {
    for (const Include& inc : includesUnderSrc()) {
        if (inc.path.starts_with("platform/loader/")) {
            EXPECT_TRUE(inc.file.starts_with("platform/")) << where(inc);
        }
    }
}

}  // namespace

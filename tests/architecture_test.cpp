// The include rules the layers' include roots cannot enforce by themselves: a path may not step
// out of its root, and only the platform reaches into the scene-package loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string path;
};

std::vector<Include> includesUnderSrc() {
    const fs::path src = fs::path(VZ_SOURCE_DIR) / "src";
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(entry.path(), src).string(), line, m[1]});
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

/*
 * Makes the folder in the constructor and deletes it in the destructor; copying is off, so that
 * one object alone removes it.
 */
#pragma once
// A fresh folder under the test temporary directory, removed with everything in it at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vztest {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix,
                        const std::filesystem::path& base = ::testing::TempDir()) {
        std::string pattern = (base / (prefix + "_XXXXXX")).string();
        // mkdtemp writes the unique name over the six X in place, so pattern holds the real path
        // afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error(
                "mkdtemp", pattern, std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away the rights that removal needs. Errors are dropped, since a
        // destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace vztest

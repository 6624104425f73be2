/*
 * Tests opening a file as a read-only span of bytes: the contents seen, the handover on move, and
 * the error text on failure. The fixture writes real files into a temporary folder and passes one
 * shared error string to each open.
 */
#include "platform/mapped_file.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class MappedFileTest : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder.path() / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to open.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    vztest::TempFolder folder{"mapped_file"};
    std::string error;
};

TEST_F(MappedFileTest, MapsTheBytes) {
    auto file = vz::MappedFile::open(write("abc", "abc"), error);
    ASSERT_TRUE(file) << error;
    EXPECT_THAT(file->bytes(), ElementsAre('a', 'b', 'c'));

    // Moving hands the mapping over; the moved-from file holds nothing.
    vz::MappedFile moved(std::move(*file));
    EXPECT_THAT(moved.bytes(), ElementsAre('a', 'b', 'c'));
    EXPECT_THAT(file->bytes(), IsEmpty());
    // The target already holds the mapping of "abc", so assignment has to replace it.
    moved = *vz::MappedFile::open(write("de", "de"), error);
    EXPECT_THAT(moved.bytes(), ElementsAre('d', 'e'));
}

TEST_F(MappedFileTest, AnEmptyFileMapsToNoBytes) {
    auto file = vz::MappedFile::open(write("empty", ""), error);
    ASSERT_TRUE(file) << error;
    EXPECT_THAT(file->bytes(), IsEmpty());
}

TEST_F(MappedFileTest, WhatCannotBeMappedIsAnError) {
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so a
    // waiting open would hang the test.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        fs::path path;
        const char* error;
    } cases[] = {
        {"missing", folder.path() / "none", "No such file"},
        {"directory", folder.path(), "not a regular file"},
        {"FIFO without a writer, never waited on", folder.path() / "fifo", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The string is shared by the cases; clearing it keeps an earlier message from satisfying
        // a later check.
        error.clear();
        EXPECT_FALSE(vz::MappedFile::open(c.path, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

}  // namespace

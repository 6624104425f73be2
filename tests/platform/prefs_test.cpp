/*
 * Exercises vz::Preferences against real folders: values go in through one store, and a second
 * store on the same folder shows what reached the file. StoreRun pairs a store with a log capture,
 * so a test can check values and error lines together. Several tests damage the file, the folder
 * or the writing process and then load again to see what survives. Setters do not wait for the
 * disk, so a test that looks at the file first calls flush(), names another folder or lets the
 * store go out of scope.
 */
#include "platform/prefs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using vz::LogLevel;

// A file that cannot be opened gives an empty string, because the iterator of a failed stream is
// already at its end.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation makes the file hold exactly these bytes, zeros included, whatever was there before.
// The stream is a temporary, so it is flushed and closed by the end of the statement and the
// caller can load the file at once.
void writeAll(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator promises no order, so the names are sorted below to let ElementsAre compare
    // them. Subfolders are listed as well as files.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A store that has just loaded the folder, as at the start of a viewer run.
struct StoreRun {
    // The members are complete before this body runs, so the capture already listens when
    // setFolder() loads the file and may log errors.
    explicit StoreRun(const fs::path& folder) { prefs.setFolder(folder); }
    std::vector<std::string> errors() const { return capture.texts(LogLevel::Error); }

    // Declaration order matters: capture and prefs are built from log, so it comes first.
    // Destruction runs backwards, so prefs goes while log and capture still exist.
    vz::Log log;
    vz::LogCapture capture{log};
    vz::Preferences prefs{log};
};

// A fresh data folder per test.
class PrefsTest : public ::testing::Test {
  protected:
    fs::path file() const { return folder / vz::Preferences::kFileName; }
    // The bytes of a valid file holding a few values.
    std::string validFile() {
        StoreRun run(folder);
        run.prefs.setInt("Vcam", 3);
        run.prefs.setString("CarBodyColor", "kta color\n");
        // The flush is needed because run is still alive when readAll() fills the return value;
        // whatever its destructor writes would come too late.
        run.prefs.flush();
        return readAll(file());
    }

    // folder is initialised from temp, so temp has to stay declared above it.
    vztest::TempFolder temp{"prefs"};
    const fs::path& folder = temp.path();
};

TEST_F(PrefsTest, ValuesWrittenInOneRunAreReadInTheNext) {
    {
        StoreRun first(folder);
        first.prefs.setInt("Vcam", 4);
        // The lowest int, written as a subtraction because the literal 2147483648 does not fit an
        // int.
        first.prefs.setInt("NeedRead", -2147483647 - 1);
        first.prefs.setString("WheelType", "kta_wheels_20inch_twotone");
        first.prefs.setInt("Vcam", 5);  // a later write replaces the value
        EXPECT_THAT(first.errors(), IsEmpty());
    }
    // The first store went out of scope without a flush(), so these reads also show that its
    // destructor leaves pending changes on disk.
    StoreRun second(folder);
    EXPECT_EQ(second.prefs.getInt("Vcam", 0), 5);
    EXPECT_EQ(second.prefs.getInt("NeedRead", 0), -2147483647 - 1);
    EXPECT_EQ(second.prefs.getString("WheelType", ""), "kta_wheels_20inch_twotone");
    EXPECT_THAT(second.errors(), IsEmpty());
    EXPECT_THAT(namesIn(folder), ElementsAre(vz::Preferences::kFileName));
}

TEST_F(PrefsTest, AKeyReadAsTheOtherKindOrNeverWrittenGivesTheDefault) {
    StoreRun run(folder);
    run.prefs.setString("text", "7");
    run.prefs.setInt("number", 7);
    // The getters do not convert between kinds: the text "7" read as a number gives the default
    // -1, not 7.
    EXPECT_EQ(run.prefs.getInt("text", -1), -1);
    EXPECT_EQ(run.prefs.getString("number", "d"), "d");
    EXPECT_EQ(run.prefs.getInt("absent", 9), 9);
    // Changing a key's kind replaces its value.
    run.prefs.setInt("text", 8);
    EXPECT_EQ(run.prefs.getInt("text", -1), 8);
    EXPECT_EQ(run.prefs.getString("text", "d"), "d");
}

TEST_F(PrefsTest, KeysAndTextsKeepEveryByte) {
    // Texts that could upset a line-based format: separators, line breaks, zeros, invalid UTF-8,
    // escapes, lines shaped like records or a header, and one very long value. The s suffix keeps
    // embedded zeros, where a plain literal would end at the first one.
    const std::string samples[] = {
        "",
        "a b",
        "line\nbreak\r\n",
        "nul\0inside"s,
        "\0"s,
        "\xff\xfe",
        "\xc3\x28\x80",
        "%41 %",
        "end 0 0",
        "i key 1\ns k v",
        "vzprefs 1",
        std::string(70000, '\n'),
    };
    {
        StoreRun first(folder);
        for (size_t i = 0; i < std::size(samples); ++i) {
            // Each sample is used once as a key and once as a value. The remainder wraps the end
            // round: with 12 samples, key 11 gets sample 0, the empty text.
            first.prefs.setString(samples[i], samples[(i + 1) % std::size(samples)]);
            // The added "#" gives the number a key of its own; under the same key it would replace
            // the text just stored.
            first.prefs.setInt(samples[i] + "#", int(i));
        }
        EXPECT_THAT(first.errors(), IsEmpty());
    }
    StoreRun second(folder);
    EXPECT_THAT(second.errors(), IsEmpty());
    for (size_t i = 0; i < std::size(samples); ++i) {
        // The default "?" is not among the samples, so a lost key cannot pass for a stored value.
        EXPECT_EQ(second.prefs.getString(samples[i], "?"), samples[(i + 1) % std::size(samples)])
            << i;
        EXPECT_EQ(second.prefs.getInt(samples[i] + "#", -1), int(i)) << i;
    }
}

TEST_F(PrefsTest, AMissingFileReadsAsEmptyWithoutComplaint) {
    StoreRun run(folder);
    EXPECT_FALSE(run.prefs.hasKey("Vcam"));
    EXPECT_THAT(run.errors(), IsEmpty());
    EXPECT_THAT(namesIn(folder), IsEmpty());  // nothing is written until a value changes
}

// Every damaged file reads as empty with one error line, and the next write replaces it.
void expectReadsEmptyAndIsReplaced(const fs::path& folder, const std::string& why) {
    SCOPED_TRACE(why);
    {
        StoreRun damaged(folder);
        // Both keys are ones validFile() writes, so a partial load that kept some values from a
        // damaged file would show here.
        EXPECT_FALSE(damaged.prefs.hasKey("Vcam"));
        EXPECT_FALSE(damaged.prefs.hasKey("CarBodyColor"));
        // An ASSERT, since the next line reads element 0. It returns from this function only, so a
        // caller's loop still goes on to its next case.
        ASSERT_EQ(damaged.errors().size(), 1u);
        EXPECT_THAT(damaged.errors()[0], HasSubstr("unreadable"));
        damaged.prefs.setInt("Maskshow", 0);
    }
    StoreRun next(folder);
    // No line of any level is accepted here, not just no error: the file written when the damaged
    // store closed must load quietly.
    EXPECT_THAT(next.capture.lines(), IsEmpty());
    EXPECT_EQ(next.prefs.getInt("Maskshow", 1), 0);
    EXPECT_FALSE(next.prefs.hasKey("Vcam"));
}

TEST_F(PrefsTest, EveryTruncationOfAValidFileIsRefused) {
    const std::string valid = validFile();
    // Length 0 is included, so an empty file counts as damaged although a missing one does not.
    // The full length is left out because that file is valid.
    for (size_t length = 0; length < valid.size(); ++length) {
        writeAll(file(), valid.substr(0, length));
        expectReadsEmptyAndIsReplaced(folder, "first " + std::to_string(length) + " bytes");
    }
}

TEST_F(PrefsTest, EveryChangedByteOfAValidFileIsRefused) {
    const std::string valid = validFile();
    for (size_t i = 0; i < valid.size(); ++i) {
        std::string damaged = valid;
        // Flipping the lowest bit changes every byte value as little as possible: a digit '3'
        // (0x33) becomes '2' (0x32). The result can still look well formed, so checking the syntax
        // alone would not refuse it.
        damaged[i] ^= 0x01;
        writeAll(file(), damaged);
        expectReadsEmptyAndIsReplaced(folder, "byte " + std::to_string(i));
    }
}

TEST_F(PrefsTest, ForeignOrMalformedFilesAreRefused) {
    const std::string valid = validFile();
    const std::string cases[] = {
        "garbage",
        valid + valid,                                  // two files glued together
        "vzprefs 2\nend 0 0000000000000000\n",          // another version
        valid.substr(0, valid.find('\n') + 1) + valid,  // a line added in front
        std::string(4096, '\0'),
    };
    for (const std::string& bytes : cases) {
        writeAll(file(), bytes);
        expectReadsEmptyAndIsReplaced(folder, bytes.substr(0, 20));
    }
}

TEST_F(PrefsTest, TemporaryFilesOfDeadWritersAreRemovedOnLoad) {
    // A child that exits at once and is reaped yields the id of a process that is gone. Without
    // waitpid() it would remain a zombie and keep its id taken. _exit() keeps the child from
    // running the test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string prefix = vz::Preferences::kFileName + ".tmp."s;
    const std::string dead = prefix + std::to_string(child) + ".0";
    // The test's own process stands for a writer that is still running, whose temporary file must
    // not be taken away.
    const std::string alive = prefix + std::to_string(::getpid()) + ".99999";
    // The last two names must stay as well: one has the prefix but no process id after it, the
    // other lacks the prefix.
    for (const std::string& name : {dead, alive, prefix + "x.1"s, "other.tmp"s})
        writeAll(folder / name, "half a file");
    StoreRun run(folder);
    EXPECT_THAT(namesIn(folder), ElementsAre("other.tmp", alive, prefix + "x.1"))
        << "only the dead writer's file goes";
    EXPECT_THAT(run.errors(), IsEmpty());
}

TEST_F(PrefsTest, WithoutAFolderValuesLiveInMemoryOnly) {
    // StoreRun is not used here because its constructor names a folder straight away.
    vz::Log log;
    vz::LogCapture capture(log);
    vz::Preferences prefs(log);
    prefs.setInt("Vcam", 2);
    prefs.setString("InsideColor", "red");
    EXPECT_EQ(prefs.getInt("Vcam", 0), 2);
    EXPECT_EQ(prefs.getString("InsideColor", ""), "red");
    EXPECT_THAT(capture.lines(), IsEmpty());
    // Naming a folder later loads it in place of what memory held.
    prefs.setFolder(folder);
    EXPECT_FALSE(prefs.hasKey("Vcam"));
    // The values held in memory are dropped, not carried over into the new folder.
    EXPECT_THAT(namesIn(folder), IsEmpty());
}

TEST_F(PrefsTest, AFailedWriteIsAnErrorLineAndKeepsTheValueAndThePreviousFile) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> breakFolder;  // false: not possible here
    };
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& f) {
             ::chmod(f.c_str(), 0500);
             // Only a real attempt tells whether mode 0500 holds for this user. When the file can
             // be created, the probe is removed and the mode put back before the case is skipped.
             const int probe = ::open((f / "probe").c_str(), O_CREAT | O_WRONLY, 0600);
             if (probe < 0) return true;
             ::close(probe);  // privileged: permissions do not stop writes
             fs::remove(f / "probe");
             ::chmod(f.c_str(), 0700);
             return false;
         }},
        {"a file where the folder was",
         [](const fs::path& f) {
             // With a plain file at the folder's path, nothing can be created beneath it, whatever
             // the user's rights.
             fs::remove_all(f);
             writeAll(f, "x");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(folder);
        const std::string before = validFile();
        StoreRun run(folder);
        // The folder is broken only after the store has loaded it, so the single error expected
        // below belongs to the write and not to the load.
        if (!c.breakFolder(folder)) continue;
        run.prefs.setInt("Vcam", 9);
        EXPECT_EQ(run.prefs.getInt("Vcam", 0), 9);
        run.prefs.flush();
        ASSERT_EQ(run.errors().size(), 1u);
        EXPECT_THAT(run.errors()[0], HasSubstr("not written"));
        // In the second case the path is now a plain file, so there is no earlier preferences file
        // left to compare.
        if (fs::is_directory(folder)) {
            EXPECT_EQ(readAll(file()), before);
            EXPECT_THAT(namesIn(folder), ElementsAre(vz::Preferences::kFileName));
        }
        ::chmod(folder.c_str(), 0700);
    }
}

TEST_F(PrefsTest, AFolderWhereTheFileCannotBeReplacedIsAnErrorLine) {
    // A regular file cannot be renamed over a directory, so putting the new file in place must
    // fail even though the folder itself is writable.
    fs::create_directory(file());
    writeAll(file() / "keep", "x");  // a non-empty folder under the file's name
    StoreRun run(folder);
    run.prefs.setInt("Vcam", 1);
    EXPECT_EQ(run.prefs.getInt("Vcam", 0), 1);
    run.prefs.flush();
    // One error comes from the load in the constructor and one from the flush, in that order.
    ASSERT_EQ(run.errors().size(), 2u);
    EXPECT_THAT(run.errors()[0], HasSubstr("not a regular file"));
    EXPECT_THAT(run.errors()[1], HasSubstr("not written"));
    EXPECT_THAT(namesIn(folder), ElementsAre(vz::Preferences::kFileName)) << "no temporary left";
}

// How many times fn puts a new prefs.vzp in place in folder.
int filesWrittenDuring(const fs::path& folder, const std::function<void()>& fn) {
    // Non-blocking, so the read loop below ends with an error once the queue is empty instead of
    // waiting for more events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // Both ends of each rename: the kernel merges identical events queued back to back, and the
    // temporary file's unique name keeps one rename's arrival apart from the next one's.
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
    // The watch is in place before fn runs, and the kernel queues events meanwhile. fn has to
    // flush before it returns, since later writes are not counted.
    fn();
    int written = 0;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        // One read can return several events of different sizes, each a fixed header followed by
        // len bytes of name.
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Adds 0 or 1. A rename queues two events, but only the arrival carries the final
            // name, so three renames give six events and count as 3. len is tested first because
            // an event may have no name; the view stops at the first zero, which drops the
            // padding.
            written += (event->mask & IN_MOVED_TO) && event->len &&
                       std::string_view(event->name) == vz::Preferences::kFileName;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return written;
}

TEST_F(PrefsTest, SettersReturnAtOnceAndTheirChangesCoalesceIntoFewWrites) {
    StoreRun run(folder);
    const int written = filesWrittenDuring(folder, [&] {
        // As many changes as one busy frame makes.
        for (int i = 1; i <= 500; ++i) {
            run.prefs.setInt("Vcam", i);
            ASSERT_EQ(run.prefs.getInt("Vcam", 0), i) << "read back at once";
        }
        run.prefs.setString("WheelType", "last");
        run.prefs.flush();
    });
    // The lambda makes 501 changes, so a write for each would far exceed the limit of 50. The
    // closing flush guarantees at least one.
    EXPECT_GE(written, 1);
    EXPECT_LT(written, 50) << "the setters waited for the disk";
    EXPECT_THAT(run.errors(), IsEmpty());
    StoreRun next(folder);
    EXPECT_EQ(next.prefs.getInt("Vcam", 0), 500);
    EXPECT_EQ(next.prefs.getString("WheelType", ""), "last");
}

TEST_F(PrefsTest, NamingAnotherFolderFirstWritesTheChangesForTheOldOne) {
    const vztest::TempFolder other("prefs_other");
    StoreRun run(folder);
    run.prefs.setInt("Vcam", 6);
    // There is no flush before this call, so setFolder() itself must save the 6 to the old folder
    // before it loads the new one.
    run.prefs.setFolder(other.path());
    EXPECT_FALSE(run.prefs.hasKey("Vcam"));
    EXPECT_EQ(StoreRun(folder).prefs.getInt("Vcam", 0), 6);
    run.prefs.setInt("Vcam", 7);
    run.prefs.flush();
    EXPECT_EQ(StoreRun(other.path()).prefs.getInt("Vcam", 0), 7);
    // The 7 went only to the new folder; the old file keeps its 6.
    EXPECT_EQ(StoreRun(folder).prefs.getInt("Vcam", 0), 6);
    EXPECT_THAT(run.errors(), IsEmpty());
}

TEST_F(PrefsTest, AMissingFolderIsCreatedWithItsParentsByTheFirstWrite) {
    const fs::path nested = folder / "data" / "viewer";
    StoreRun run(nested);
    EXPECT_FALSE(fs::exists(nested)) << "loading creates nothing";
    run.prefs.setInt("Vcam", 2);
    run.prefs.flush();
    EXPECT_THAT(run.errors(), IsEmpty());
    EXPECT_THAT(namesIn(nested), ElementsAre(vz::Preferences::kFileName));
    EXPECT_EQ(StoreRun(nested).prefs.getInt("Vcam", 0), 2);
}

// A writer process that counts up for ever, each count written twice: as an integer and as a
// long text of its digits. Once both are on disk it reports the count on the pipe.
[[noreturn]] void runWriter(const fs::path& folder, int reportFd) {
    vz::Log log;
    // Added before setFolder() so that load errors count too. The exit codes tell the parent what
    // went wrong: 3 for a logged error, 4 for a failed report, 5 for running out of counts.
    log.addSink([](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ::_exit(3);
    });
    vz::Preferences prefs(log);
    prefs.setFolder(folder);
    // Goes on from the count on disk, so the numbers keep rising from one round to the next.
    for (int n = prefs.getInt("count", 0) + 1; n < 1000000; ++n) {
        // The integer is set before the text, so a write that falls between them holds count n
        // with the text of n - 1. The checks after the kill rely on this order.
        prefs.setInt("count", n);
        std::string twin;
        while (twin.size() < 6000) twin += std::to_string(n) + ' ';
        prefs.setString("count text", twin);
        prefs.flush();
        // Reported only after flush() has returned, so each number on the pipe stands for a
        // finished write.
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
    ::_exit(5);
}

// Reads one report, waiting at most a few seconds; false at end of stream or on timeout.
bool readReport(int fd, int& n) {
    pollfd p{fd, POLLIN, 0};
    // A closed write end also wakes poll(); the read then returns 0 bytes, which gives false.
    if (::poll(&p, 1, 5000) != 1) return false;
    return ::read(fd, &n, sizeof n) == sizeof n;
}

// The count a text twin holds, or -1 when it is not one count repeated to full length.
int countOfTwin(const std::string& twin) {
    const size_t space = twin.find(' ');
    if (space == std::string::npos || space == 0) return -1;
    const std::string unit = twin.substr(0, space + 1);
    // Rebuilt by the same rule as in runWriter(), so the lengths agree: "12 " fits 6000 exactly
    // with 2000 copies, while a six-digit count takes 858 copies and ends at 6006. A torn or mixed
    // text differs and gives -1.
    std::string expected;
    while (expected.size() < 6000) expected += unit;
    return twin == expected ? std::stoi(unit) : -1;
}

TEST_F(PrefsTest, AWriterKilledAtAnyMomentLeavesALoadableFileWithEveryReportedWrite) {
    // A killed process's writes outlive it in the page cache, so fsync plays no part here; a
    // memory-backed folder keeps the rounds fast on a busy disk.
    const vztest::TempFolder memory(
        "prefs_kill", fs::is_directory("/dev/shm") ? "/dev/shm" : ::testing::TempDir());
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int reported = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipeFds[0]);
            runWriter(memory.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int n = 0;
        // Waiting for a first report makes the kill land in the writing loop, not in start-up. The
        // result is asserted only after the writer is killed and reaped, so a failure leaves no
        // process behind.
        const bool started = readReport(pipeFds[0], n);
        if (started) reported = n;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        // Once the writer is gone its end of the pipe is closed too, so the loop below collects
        // the remaining reports and then meets the end of the stream.
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        while (readReport(pipeFds[0], n)) reported = n;
        ::close(pipeFds[0]);
        ASSERT_TRUE(started) << "the writer never reported";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        StoreRun after(memory.path());
        ASSERT_THAT(after.errors(), IsEmpty());
        const int count = after.prefs.getInt("count", -1);
        const int twin = countOfTwin(after.prefs.getString("count text", ""));
        // The writer may have finished the next count's integer, but not its text, unreported.
        ASSERT_TRUE(count == reported || count == reported + 1) << count << " vs " << reported;
        // With 41 reported, the file may hold count and text 41 and 41, 42 and 41, or 42 and 42.
        // Count 43 is impossible, as 42 would have been reported first.
        ASSERT_TRUE(twin == count || twin == count - 1) << twin << " vs " << count;
        // Refuses count 41 with text 40 when 41 was reported, a pair that the check above lets
        // through.
        ASSERT_GE(twin, reported);
        ASSERT_THAT(namesIn(memory.path()), ElementsAre(vz::Preferences::kFileName))
            << "the killed writer's temporary file is gone after the load";
    }
}

}  // namespace

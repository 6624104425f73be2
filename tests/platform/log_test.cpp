/*
 * Checks how a log passes each line to its sinks. A LogCapture built on a Log collects lines from
 * then on, in arrival order across levels, while its texts() picks out one level.
 */
#include "platform/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ::testing::ElementsAre;
using vz::LogLevel;

TEST(Log, CaptureKeepsBothLevelsInOrder) {
    vz::Log log;
    vz::LogCapture capture(log);
    log.info("a");
    log.error("b");
    log.write(LogLevel::Info, "c");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Error);
    EXPECT_THAT(capture.texts(LogLevel::Info), ElementsAre("a", "c"));
    EXPECT_THAT(capture.texts(LogLevel::Error), ElementsAre("b"));
}

TEST(Log, EverySinkSeesEveryLineUntilRemoved) {
    vz::Log log;
    vz::LogCapture first(log);
    auto second = std::make_unique<vz::LogCapture>(log);
    log.info("both");
    second.reset();
    log.info("first only");
    EXPECT_THAT(first.texts(LogLevel::Info), ElementsAre("both", "first only"));
}

TEST(Log, SinkMayRemoveItselfWhileCalled) {
    vz::Log log;
    int calls = 0, id = 0;
    id = log.addSink([&](LogLevel, std::string_view) {
        ++calls;
        // The id is known only once addSink has returned, so the lambda reads it by reference at
        // call time. Removal during the call must not cost the later sink its line.
        log.removeSink(id);
    });
    vz::LogCapture capture(log);
    log.error("one");
    log.error("two");
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(capture.texts(LogLevel::Error), ElementsAre("one", "two"));
}

}  // namespace

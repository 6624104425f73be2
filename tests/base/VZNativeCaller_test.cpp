/*
 * Checks VZNativeCaller::CallNative against a bridge that records what it receives. Texts must
 * arrive unchanged at one static method of the plugin class, with the class looked up once per
 * bridge and a failed lookup thrown to the caller and not remembered. The last test takes the same
 * path through a component command, where the exception ends that command but not the next one.
 * The installed bridge is global state, so each test must uninstall its recorder before that
 * object's lifetime ends.
 */
#include "base/VZNativeCaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>

#include "platform/registry.h"
#include "support/core_fixture.h"

namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kPluginClass = "com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin";

class Reporter : public vz::Component {
    VZ_COMPONENT(Reporter)
  public:
    void Report(const std::string& text) {
        VZNativeCaller::CallNative("before");
        VZNativeCaller::CallNative(text);
    }
};

VZ_REGISTER(Reporter, "CoreTestReporter", VZ_OPS(t, Report))

class NativeCallerTest : public ::testing::Test {
  protected:
    NativeCallerTest() { vz::HostBridge::install(&bridge); }
    // The destructor body runs before the bridge member is destroyed, so the global pointer is
    // cleared while its target still exists.
    ~NativeCallerTest() override { vz::HostBridge::install(nullptr); }

    vz::RecordingHostBridge bridge;
};

TEST_F(NativeCallerTest, SendsEachTextUnchangedToThePluginClass) {
    // The s suffix keeps the zero byte inside "a\0b"; converting a plain literal would stop at the
    // a. The list also holds an empty text, bytes that are not valid UTF-8, and a text of 1 MiB.
    const std::string texts[] = {"VR:ButtonClicked:ViewerStarted", "", "a\0b"s, "\xff\xfe\x80",
                                 std::string(1 << 20, 'm')};
    for (const std::string& t : texts) VZNativeCaller::CallNative(t);
    // This must be an ASSERT: the loop indexes texts by call number and would run past the array
    // if there were extra calls.
    ASSERT_EQ(bridge.calls.size(), std::size(texts));
    for (size_t i = 0; i < bridge.calls.size(); ++i) {
        const vz::HostCall& c = bridge.calls[i];
        EXPECT_EQ(c.kind, vz::HostCall::Kind::Static);
        EXPECT_EQ(c.className, kPluginClass);
        EXPECT_EQ(c.method, "ViewerToNative");
        EXPECT_EQ(c.text, texts[i]) << i;
    }
    EXPECT_EQ(bridge.lookups, 1);
}

TEST_F(NativeCallerTest, FailedLookupAbortsAndIsTriedAgain) {
    bridge.classesAvailable = false;
    EXPECT_THROW(VZNativeCaller::CallNative("lost"), vz::HostCallError);
    EXPECT_THROW(VZNativeCaller::CallNative("lost"), vz::HostCallError);
    // Two failed calls make two lookups, so a failure is not cached. The third lookup below
    // succeeds and serves both "one" and "two".
    EXPECT_EQ(bridge.lookups, 2);
    bridge.classesAvailable = true;
    VZNativeCaller::CallNative("one");
    VZNativeCaller::CallNative("two");
    EXPECT_EQ(bridge.lookups, 3);
    EXPECT_THAT(bridge.messages(), ElementsAre("one", "two"));
}

TEST_F(NativeCallerTest, NoBridgeAborts) {
    vz::HostBridge::install(nullptr);
    EXPECT_THROW(VZNativeCaller::CallNative("x"), vz::HostCallError);
}

TEST_F(NativeCallerTest, EachNewBridgeIsAskedForTheClass) {
    VZNativeCaller::CallNative("old");
    // Each made where the previous one lived: a cached handle must not carry over.
    alignas(vz::RecordingHostBridge) std::byte storage[sizeof(vz::RecordingHostBridge)];
    for (int i = 0; i < 3; ++i) {
        auto* next = new (storage) vz::RecordingHostBridge;
        vz::HostBridge::install(next);
        VZNativeCaller::CallNative("new " + std::to_string(i));
        EXPECT_EQ(next->lookups, 1);
        EXPECT_THAT(next->messages(), ElementsAre("new " + std::to_string(i)));
        // Placement new needs an explicit destructor call. The installed pointer is then stale
        // until the next pass replaces it or, after the last pass, the fixture clears it; no text
        // is sent in between.
        next->~RecordingHostBridge();
    }
}

class NativeCallerCommandTest : public vztest::CoreTest {};

TEST_F(NativeCallerCommandTest, MissingClassStopsTheCommandAndTheNextOneSends) {
    vz::RecordingHostBridge bridge;
    vz::HostBridge::install(&bridge);
    make("Api").addComponent<Reporter>();
    bridge.classesAvailable = false;
    // Report throws at its first call, so neither "before" nor "first" is recorded. The second
    // command finds the class and sends both of its texts.
    viewer.send("Api", "Report", "first");
    viewer.step(0.1f);
    bridge.classesAvailable = true;
    viewer.send("Api", "Report", "second");
    viewer.step(0.1f);
    EXPECT_THAT(bridge.messages(), ElementsAre("before", "second"));
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("CoreTestReporter.Report: host class")));
    // The recorder is local to this test, so it has to be uninstalled here. The EXPECT checks
    // above do not return early, so this line is reached even if one fails.
    vz::HostBridge::install(nullptr);
}

}  // namespace

/*
 * Drives the command surface on the object "APIControl" from outside: a command name and a text go
 * in through the viewer, and the resulting messages, error lines and component state are compared
 * with exact expectations. Apart from the two tests that load a packaged scene, each test first
 * runs start(), which builds a small scene and lets the surface go through its start-up. After
 * that command() sends one text, steps one frame and returns just what that command added. The
 * viewer's message and log lists keep growing during a test, so start-up output stays in them. A
 * second fixture adds animators for the commands that move parts.
 */
#include "host/VZAPP_APIControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "appearance/vzapp/MatSwitch.h"
#include "appearance/vzapp/MatSwitchDetail.h"
#include "mechanics/VZAPP_AnimationControl.h"
#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/post_pass.h"
#include "platform/rig.h"
#include "platform/scene_manager.h"
#include "support/core_fixture.h"
#include "support/state_snapshot.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using Vz::vzapp::MatSwitch;
using Vz::vzapp::MatSwitchDetail;
using Vz::vzapp::VZAPP_APIControl;
using vztest::shownVariant;

// Options for start(). A test names the one it turns off, as in start({.withMS = false}), and the
// other keeps its default.
struct Scene {
    bool withMS = true;
    bool withCamera = true;
};

// The surface on "APIControl" with a switcher and a main camera carrying both anti-aliasing
// passes; command() sends one command and returns the messages and error lines it caused.
class VzappSurfaceTest : public vztest::CoreTest {
  protected:
    // Builds everything inside one build() call. The surface's fields are set there before its
    // onCreate runs, which is why leaving out MS makes onCreate itself fail.
    void start(Scene s = {}) {
        engine().build([&] {
            // The switcher is built even when withMS is false, so a test can still look at it and
            // show that the unwired surface left it alone.
            ms = &vztest::buildMatSwitch<MatSwitch, MatSwitchDetail>(scene);
            if (s.withCamera) {
                vz::Object& o = make("MainCamera");
                camera = &o.addComponent<vz::Camera>();
                fxaa = &o.addComponent<vz::FXAA>();
                aa = &o.addComponent<vz::Antialiasing>();
            }
            api = &make("APIControl").addComponent<VZAPP_APIControl>();
            if (s.withMS) api->MS = ms;
            api->mainVcam = &make("View1").addComponent<vz::VirtualCamera>();
            // Without a camera aa is still null here, so the surface gets no anti-aliasing pass
            // either.
            api->antialiasing = aa;
        });
    }
    struct Outcome {
        std::vector<std::string> messages, errors;
    };
    // The default text is an empty string, which is a different input from std::nullopt, a command
    // sent with no text at all.
    Outcome command(const std::string& op, std::optional<std::string> text = std::string()) {
        // The lists already hold start-up output and earlier results, so their lengths are noted
        // before sending to mark where this command's share begins.
        const size_t messagesBefore = viewer.messages().size(), errorsBefore = errors().size();
        viewer.send("APIControl", op, std::move(text));
        // One frame is run before the results are read. Tests that count frames must allow for
        // this step.
        viewer.step(0.02f);
        // Copies are taken so that begin() and end() in the slices below belong to the same
        // vector.
        const auto m = viewer.messages(), e = errors();
        return {{m.begin() + long(messagesBefore), m.end()},
                {e.begin() + long(errorsBefore), e.end()}};
    }
    // Gives the shown variant of each entry in MMs, in slot order. An untouched slot reads -1, as
    // slot 0 does after start-up.
    std::vector<int> slots() const {
        std::vector<int> out;
        for (auto& slot : ms->MMs) out.push_back(shownVariant(*slot));
        return out;
    }
    // Collects the info lines of the whole test, start-up included, so checks on a single command
    // look at back().
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const vz::LogLine& l : viewer.logLines())
            if (l.level == vz::LogLevel::Info) out.push_back(l.text);
        return out;
    }

    // These point into the scene and own nothing. They are null until start() has run, and the
    // three camera pointers stay null when withCamera is false. The bundled showroom test skips
    // start() and fills in api by itself.
    MatSwitch* ms = nullptr;
    VZAPP_APIControl* api = nullptr;
    vz::Camera* camera = nullptr;
    vz::FXAA* fxaa = nullptr;
    vz::Antialiasing* aa = nullptr;
};

TEST_F(VzappSurfaceTest, StartUpPaintsColourFiveSetsSlotsOneToFourAndAnnouncesTheLoader) {
    start();
    // ElementsAre fixes both number and order: the colour is reported before the loader line, and
    // nothing else is sent.
    EXPECT_THAT(viewer.messages(), ElementsAre("VR:ConfigureSwitchDone:ex_color_5_Aster",
                                               "VZAPP 20221124 loader load"));
    EXPECT_EQ(ms->bodynum, 5);
    EXPECT_EQ(shownVariant(*ms->CB[0]), 5);
    EXPECT_EQ(shownVariant(*ms->DM1[0]), 0);  // inition re-applied the stored numbers
    EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), 0);
    EXPECT_THAT(slots(), ElementsAre(-1, 1, 1, 1, 1));  // slot 0 untouched
    // Each line holds slot and variant, so "ControlCarMats:3_1" is variant 1 in slot 3. Start-up
    // goes through slots 1 to 4 in rising order.
    EXPECT_THAT(infoLines(), ElementsAre("ControlCarMats:1_1", "ControlCarMats:2_1",
                                         "ControlCarMats:3_1", "ControlCarMats:4_1"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VzappSurfaceTest, WithoutMSStartUpStopsAtItsFirstStep) {
    start({.withMS = false});
    EXPECT_THAT(viewer.messages(), IsEmpty());
    EXPECT_THAT(infoLines(), IsEmpty());
    // The exception from onCreate ends up as one error line that names the method, and the later
    // start-up steps, including the loader message, do not happen.
    EXPECT_THAT(errors(), ElementsAre(StartsWith("VZAPP_APIControl.onCreate: ")));
    // Still 4, where a completed start-up gives 5, so the colour step never reached this switcher.
    EXPECT_THAT(ms->bodynum, 4);
    // The surface goes on taking commands.
    EXPECT_THAT(command("CallNative", "still here").messages, ElementsAre("still here"));
}

TEST_F(VzappSurfaceTest, EveryLoadOfAPackagedSceneStartsItsSurfaceAgain) {
    // The smallest package that can start up: MS is wired by node name, and CB by the path
    // "MatSwitch/Body" to a node with a MatSwitchDetail.
    const char* package = R"({"asset": {"version": "2.0"},
      "scenes": [{"name": "Show", "nodes": [0, 1, 2]}],
      "nodes": [
        {"name": "APIControl", "extras": {"vz": {"components": [
          {"type": "VZAPP_APIControl", "fields": {"MS": {"node": "MatSwitch"}}}]}}},
        {"name": "MatSwitch", "children": [2], "extras": {"vz": {"components": [
          {"type": "Vz.vzapp.MatSwitch", "fields": {"CB": [{"node": "MatSwitch/Body"}]}}]}}},
        {"name": "Body", "extras": {"vz": {"components": [
          {"type": "Vz.vzapp.MatSwitchDetail"}]}}}]})";
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("surface_" + std::to_string(getpid()) + ".gltf");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // loadPackage opens the file.
    std::ofstream(file) << package;
    vz::SceneManager& scenes = engine().sceneManager();
    ASSERT_TRUE(scenes.loadPackage(file));
    // Removed before the first scene load, so both loads below have to work from what loadPackage
    // already read.
    std::filesystem::remove(file);
    for (int load = 0; load < 2; ++load) {
        auto loading = scenes.loadSceneAsync("Show");
        ASSERT_TRUE(loading);
        while (!loading->isDone()) viewer.step(0.02f);
    }
    // The list spans both loads. The same pair appearing twice shows that the second load ran a
    // fresh surface through its full start-up.
    EXPECT_THAT(
        viewer.messages(),
        ElementsAre("VR:ConfigureSwitchDone:ex_color_5_Aster", "VZAPP 20221124 loader load",
                    "VR:ConfigureSwitchDone:ex_color_5_Aster", "VZAPP 20221124 loader load"));
}

TEST_F(VzappSurfaceTest, TheBundledShowroomWiresItsSurfaceToTheSwitcherAndThePasses) {
    vz::SceneManager& scenes = engine().sceneManager();
    ASSERT_TRUE(scenes.loadPackage(std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "samples" /
                                   "vehicle.gltf"));
    auto loading = scenes.loadSceneAsync("Gen2Showroom");
    ASSERT_TRUE(loading);
    while (!loading->isDone()) viewer.step(0.02f);
    // The surface's own start-up messages come before the scene loader's report that the scene is
    // loaded.
    EXPECT_THAT(viewer.messages(),
                ElementsAre("VR:ConfigureSwitchDone:ex_color_5_Aster", "VZAPP 20221124 loader load",
                            "SceneLoader:loaded:Gen2Showroom"));
    vz::Object* surface = engine().find("APIControl");
    ASSERT_NE(surface, nullptr);
    api = surface->getComponent<VZAPP_APIControl>();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MS->bodynum, 5);
    // The fixture's aa and fxaa are null here, so the effects are read through the pass wired in
    // the asset. Selector 7 stands for DLAA, and the FXAA pass is found on the same object.
    EXPECT_THAT(command("SwithAntialiasing", "7").errors, IsEmpty());
    EXPECT_EQ(api->antialiasing->mode, vz::AAMode::DLAA);
    EXPECT_THAT(command("SetFXAA", "0").errors, IsEmpty());
    EXPECT_FALSE(api->antialiasing->object().getComponent<vz::FXAA>()->enabled());
}

TEST_F(VzappSurfaceTest, FetchStateAnswersTheCurrentNumbersWhateverItIsSent) {
    start();
    // Covers no text, empty text and arbitrary text; all three must give the same answer.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("anything at all")})
        EXPECT_THAT(command("FetchState", text).messages,
                    ElementsAre("VR:FetchDone:ex_color_5;in_color_0;wheels_0"));
    // The number is the third piece between underscores: "in_color_2_x" gives interior 2, and
    // "wheels_a_1_b" gives wheels 1. The fourth piece has to be there, or nothing is switched.
    command("ConfigureSwitch", "in_color_2_x");
    command("ConfigureSwitch", "wheels_a_1_b");
    EXPECT_THAT(command("FetchState").messages,
                ElementsAre("VR:FetchDone:ex_color_5;in_color_2;wheels_1"));
}

TEST_F(VzappSurfaceTest, CallNativeSendsItsTextUnchangedAndSetLogOnlyLogs) {
    start();
    // An empty text still produces a message, an empty one, and spaces and semicolons pass through
    // untouched.
    EXPECT_THAT(command("CallNative", "").messages, ElementsAre(""));
    EXPECT_THAT(command("CallNative", " a;b ").messages, ElementsAre(" a;b "));
    const Outcome log = command("SetLog", "abc");
    EXPECT_THAT(log.messages, IsEmpty());
    // The prefix and the text are joined with no separator.
    EXPECT_EQ(infoLines().back(), "VZAPP20220812abc");
}

// One code and the state expected after it, starting from body 5, interior 0, wheels 0 and scale
// 1. A row that repeats those values means nothing was switched.
struct CodeCase {
    std::string code;
    bool done;  // the done message is sent
    int body, interior, wheels;
    // Expected x scale of the first wheel: 1 if a piece of the wheel code is "20inch", otherwise
    // 1.05.
    float wheelScale;
};

TEST_F(VzappSurfaceTest, ConfigureSwitchSwitchesWhatTheCodeNamesAndReportsDone) {
    const CodeCase cases[] = {
        {"ex_color_2_Aster", true, 2, 0, 0, 1},
        {"in_color_1_x", true, 5, 1, 0, 1},
        {"wheels_a_2_20inch", true, 5, 0, 2, 1},
        {"wheels_a_2_b", true, 5, 0, 2, 1.05f},
        {"wheels_20inch_1_b", true, 5, 0, 1, 1},  // "20inch" counts in any piece
        {"ex_color_5", true, 5, 0, 0, 1},         // three pieces: nothing switched
        {"EX_color_3_Aster", true, 5, 0, 0, 1},   // case matters
        {"ex_paint_3_Aster", true, 5, 0, 0, 1},
        {"pedal_x_1_y", false, 5, 0, 0, 1},  // no mechanics to show the pedal on
        {"_", true, 5, 0, 0, 1},
        {"ex_color_x_Aster", false, 5, 0, 0, 1},  // piece 3 parsed first: no message at all
        {"___", false, 5, 0, 0, 1},
        {"ex_color_9_Aster", false, 5, 0, 0, 1},  // no variant 9: aborts before showing it
    };
    start();
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Puts the switcher back to the starting state directly, not through a command, so one
        // row's result cannot hide a failure in the next.
        ms->SwitchCarbodyMat(5);
        ms->SwitchDoorMat(0);
        ms->SwitchKTAWheelMat(0, "20inch");
        const Outcome out = command("ConfigureSwitch", c.code);
        if (c.done) {
            // The done message repeats the whole code, even when nothing in it was recognised. It
            // reports that the command ran to its end, not that something changed.
            EXPECT_THAT(out.messages, ElementsAre("VR:ConfigureSwitchDone:" + c.code));
            EXPECT_THAT(out.errors, IsEmpty());
        } else {
            // A failing code sends no done message and leaves exactly one error line, so the
            // message must come after the parsing and switching.
            EXPECT_THAT(out.messages, IsEmpty());
            EXPECT_THAT(out.errors, ElementsAre(StartsWith("VZAPP_APIControl.ConfigureSwitch: ")));
        }
        EXPECT_EQ(shownVariant(*ms->CB[0]), c.body);
        EXPECT_EQ(ms->doornum, c.interior);
        EXPECT_EQ(shownVariant(*ms->WheelsMS[0]), c.wheels);
        EXPECT_FLOAT_EQ(ms->Wheels[0]->localScale().x, c.wheelScale);
    }
}

TEST_F(VzappSurfaceTest, ControlCarMatsShowsAVariantInASlotAndIgnoresSlotsItDoesNotHave) {
    start();
    // "3_0_extra" means slot 3, variant 0; pieces after the second are ignored.
    EXPECT_THAT(command("ControlCarMats", "3_0_extra").messages, IsEmpty());
    EXPECT_THAT(slots(), ElementsAre(-1, 1, 1, 0, 1));
    // Taken after the valid command, so the comparisons below are against slot 3 showing variant
    // 0.
    const vztest::StateSnapshot state(viewer);
    // There are slots 0 to 4, so 5 is the first number past the end. Slots out of range on either
    // side are skipped without an error.
    for (const char* text : {"-1_0", "5_0", "99_0"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("ControlCarMats", text).errors, IsEmpty());
        EXPECT_TRUE(state.unchanged());
    }
    // These do raise an error: a missing, empty or non-numeric piece, and variant 99 in a slot
    // that exists. A missing slot is silent, a missing variant is not.
    for (const char* text : {"", "1", "a_0", "1_b", "1__0", "1_99"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("ControlCarMats", text).errors,
                    ElementsAre(StartsWith("VZAPP_APIControl.ControlCarMats: ")));
        // The line is logged even for text that fails, so logging happens before parsing.
        EXPECT_EQ(infoLines().back(), std::string("ControlCarMats:") + text);
        EXPECT_TRUE(state.unchanged());
    }
}

TEST_F(VzappSurfaceTest, CameraBackgroundTakesEachHexByteOver256) {
    start();
    // For "123456" the bytes are 0x12 = 18, 0x34 = 52 and 0x56 = 86, and 18/256 = 0.0703125.
    // Dividing by 256 rather than 255 means FF gives 0.99609375, never a full 1. These fractions
    // are exact in a float, so plain equality works.
    const struct {
        const char* text;
        vz::Color colour;
    } cases[] = {
        {"123456", {0.0703125f, 0.203125f, 0.3359375f, 1}},
        {"FF0000", {0.99609375f, 0, 0, 1}},
        {" 00ff00 ", {0, 0.99609375f, 0, 1}},
        {"FFFFFF", {0.99609375f, 0.99609375f, 0.99609375f, 1}},
        {"ff", {0, 0, 0.99609375f, 1}},
        {"01000000", {0, 0, 0, 1}},             // the top byte is no channel
        {"FFFFFFFF", {0, 0, -0.00390625f, 1}},  // -1: remainders truncate toward zero
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(command("SetCameraBGColor", c.text).errors, IsEmpty());
        EXPECT_EQ(camera->backgroundColor, c.colour);
    }
    const vz::Color kept = camera->backgroundColor;
    // Surrounding spaces are accepted above, but a "#" or "0x" prefix, an inner space, an empty
    // text and nine digits, which exceed 32 bits, are errors and leave the colour as it was.
    for (const char* text : {"#123456", "0x123456", "", "123456789", "GG0000", "12 34"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("SetCameraBGColor", text).errors, SizeIs(1));
        EXPECT_EQ(camera->backgroundColor, kept);
    }
}

TEST_F(VzappSurfaceTest, SwithAntialiasingSelectsTheModeBySelector) {
    start();
    // Selectors without a mode of their own, such as 8 and -3, fall back to FXAA3Console.
    const std::pair<const char*, vz::AAMode> cases[] = {
        {"2", vz::AAMode::FXAA2}, {"0", vz::AAMode::FXAA3Console},  {"8", vz::AAMode::FXAA3Console},
        {"7", vz::AAMode::DLAA},  {"-3", vz::AAMode::FXAA3Console}, {"1", vz::AAMode::FXAA3Console},
        {" 5", vz::AAMode::NFAA}, {"6", vz::AAMode::SSAA}};
    for (auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        // No row expects this mode, so each match proves that the command really wrote the field.
        aa->mode = vz::AAMode::FXAA1PresetB;
        command("SwithAntialiasing", text);
        EXPECT_EQ(aa->mode, mode);
    }
    for (const char* text : {"", "x", "2.0"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("SwithAntialiasing", text).errors, SizeIs(1));
        // SSAA is left over from the last row above, selector 6, so a text that does not parse
        // must not touch the mode.
        EXPECT_EQ(aa->mode, vz::AAMode::SSAA);
    }
    api->antialiasing = nullptr;
    EXPECT_THAT(command("SwithAntialiasing", "2").errors,
                ElementsAre(StartsWith("VZAPP_APIControl.SwithAntialiasing: ")));
}

TEST_F(VzappSurfaceTest, SetFXAATurnsThePassOnOnlyForOne) {
    start();
    // The "1" rows in between switch the pass back on, so each "off" row has something to turn
    // off. The text is compared as it stands: " 1" turns the pass off, while the numeric commands
    // accept a leading space.
    const std::pair<const char*, bool> cases[] = {{"1", true},     {"0", false}, {"1", true},
                                                  {"true", false}, {"1", true},  {"", false},
                                                  {"1", true},     {" 1", false}};
    for (auto& [text, on] : cases) {
        SCOPED_TRACE(text);
        command("SetFXAA", text);
        EXPECT_EQ(fxaa->enabled(), on);
    }
    // From here on fxaa must not be used. The command has to notice the missing pass and report
    // it.
    fxaa->object().destroyComponent(*fxaa);
    EXPECT_THAT(command("SetFXAA", "1").errors,
                ElementsAre("VZAPP_APIControl.SetFXAA: the main camera's object has no FXAA pass"));
}

TEST_F(VzappSurfaceTest, DisplayCommandsWithoutAMainCameraChangeNothing) {
    start({.withCamera = false});
    const vztest::StateSnapshot state(viewer);
    // "1" is valid for both commands, so the missing camera is the one cause of the error.
    for (const char* op : {"SetFXAA", "SetCameraBGColor"}) {
        EXPECT_THAT(command(op, "1").errors, ElementsAre(std::string("VZAPP_APIControl.") + op +
                                                         ": there is no main camera"));
        EXPECT_TRUE(state.unchanged()) << op;
    }
}

TEST_F(VzappSurfaceTest, FrameRateAndSamplesArePassedOnAsParsed) {
    start();
    command("SetFPS", " 30 ");
    // No range check is applied: -4 samples arrive as -4.
    command("SetMSAA", "-4");
    EXPECT_EQ(engine().display().targetFrameRate, 30);
    EXPECT_EQ(engine().display().msaaSamples, -4);
    // Parsing must use up the whole text, so "30fps" and "1e2" fail, and 99999999999 does not fit
    // a 32-bit int.
    for (const char* text : {"", "30fps", "1e2", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("SetFPS", text).errors, SizeIs(1));
        EXPECT_THAT(command("SetMSAA", text).errors, SizeIs(1));
    }
    EXPECT_EQ(engine().display().targetFrameRate, 30);
    EXPECT_EQ(engine().display().msaaSamples, -4);
}

TEST_F(VzappSurfaceTest, SystemInfoIsOneCompactObjectOfFiveTextsInOrder) {
    start();
    // Numbers and flags are sent as JSON strings too, with flags spelled "True" and "False".
    EXPECT_THAT(command("getSystemInfo").messages,
                ElementsAre("SystemInfo:info:{\"graphicsDeviceName\":\"Headless\","
                            "\"graphicsDeviceVersion\":\"none\",\"graphicsMemorySize\":\"0\","
                            "\"graphicsMultiThreaded\":\"False\","
                            "\"supportedRenderTargetCount\":\"1\"}"));
    engine().display().device = {"GPU", "API 3.2", 2048, true, 8};
    EXPECT_THAT(command("getSystemInfo", "ignored").messages,
                ElementsAre("SystemInfo:info:{\"graphicsDeviceName\":\"GPU\","
                            "\"graphicsDeviceVersion\":\"API 3.2\",\"graphicsMemorySize\":\"2048\","
                            "\"graphicsMultiThreaded\":\"True\","
                            "\"supportedRenderTargetCount\":\"8\"}"));
}

TEST_F(VzappSurfaceTest, SystemInfoEscapesWhateverTheDeviceNameHolds) {
    start();
    // The "d" is added separately because a hex escape takes in all hex digits that follow it, so
    // it would become part of \xc3. The zero byte is appended as a char because a literal would be
    // cut off there.
    engine().display().device.name = std::string("a\"b\\c\x01\n\t\xff\xc3") + "d" + '\0' + "e";
    engine().display().device.version = "\xe2\x82";  // cut-off sequence
    const Outcome out = command("getSystemInfo");
    ASSERT_THAT(out.messages, SizeIs(1));
    EXPECT_THAT(out.errors, IsEmpty());
    const std::string& text = out.messages[0];
    ASSERT_THAT(text, StartsWith("SystemInfo:info:{"));
    // 16 is the length of the prefix "SystemInfo:info:".
    const std::string json = text.substr(16);
    EXPECT_THAT(json, HasSubstr(R"("graphicsDeviceName":"a\"b\\c\u0001\n\t)"));
    // ordered_json keeps the keys in the order they were sent. The default json type sorts them,
    // which would hide a wrong order.
    const auto parsed = nlohmann::ordered_json::parse(json);
    std::vector<std::string> keys;
    for (auto& [key, value] : parsed.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_THAT(keys,
                ElementsAre("graphicsDeviceName", "graphicsDeviceVersion", "graphicsMemorySize",
                            "graphicsMultiThreaded", "supportedRenderTargetCount"));
    // U+FFFD in UTF-8, the character put in place of invalid bytes.
    const std::string replacement = "\xef\xbf\xbd";
    // 0xff is never valid and 0xc3 lacks its second byte, so each becomes one replacement, while
    // the "d" after them survives. The cut-off two-byte version string below becomes a single
    // replacement.
    EXPECT_EQ(parsed["graphicsDeviceName"],
              std::string("a\"b\\c\x01\n\t") + replacement + replacement + "d" + '\0' + "e");
    EXPECT_EQ(parsed["graphicsDeviceVersion"], replacement);
}

TEST_F(VzappSurfaceTest, EveryFiftiethFrameReleasesMaterialCopiesNothingUses) {
    start();
    vz::Material original("Paint");
    vz::MeshRenderer& renderer = make("Panel").addComponent<vz::MeshRenderer>();
    // This copy is in use by a renderer, so it must outlive each release.
    renderer.materials = {&engine().assets().copyMaterial(original)};
    engine().assets().copyMaterial(original);  // referenced by nothing
    vz::RuntimeAssets& assets = engine().assets();
    // Frames are counted from start(), so command() is avoided here: its own step would shift the
    // count.
    steps(49, 0.02f);
    EXPECT_EQ(assets.size(), 2u);
    steps(1, 0.02f);  // frame 50
    EXPECT_EQ(assets.size(), 1u);
    EXPECT_NE(renderer.material(), nullptr);
    // A second unused copy shows that the release repeats at frame 100 and is not a one-time
    // event.
    engine().assets().copyMaterial(original);
    steps(49, 0.02f);  // frame 99
    EXPECT_EQ(assets.size(), 2u);
    steps(1, 0.02f);
    EXPECT_EQ(assets.size(), 1u);
}

// The roof window and the wheel spin through the animator parts' "IsOn" parameters.
class VzappSurfaceAnimatorTest : public VzappSurfaceTest {
  protected:
    void SetUp() override {
        start();
        engine().build([&] {
            control = &make("AnimationControl").addComponent<Vz::vzapp::VZAPP_AnimationControl>();
            // Pairs each field of the control with the object whose animator it should drive.
            // Every animator starts with "IsOn" false.
            for (auto [field, name] : {std::pair{"AC_RVBTopWindow", "TopWindow"},
                                       {"RVB_TopCover", "TopCover"},
                                       {"KTA_Wheels", "Wheels"}}) {
                auto& a = make(name).addComponent<vz::Animator>();
                a.parameters = {{"IsOn", false}};
                a.rebind();
                set(*control, field, vztest::nodeRef(name));
            }
            api->AC = control;
        });
        // Runs one frame with the new parts in place before a test sends its first command.
        viewer.step(0.02f);
    }
    // The object is used without a null check, so the name must be one of the three made in SetUp.
    bool isOn(const char* name) {
        return scene.find(name)->getComponent<vz::Animator>()->GetBool("IsOn");
    }

    Vz::vzapp::VZAPP_AnimationControl* control = nullptr;
};

TEST_F(VzappSurfaceAnimatorTest, InTopWindowActsOnlyOnAValueOtherThanTheLastOne) {
    EXPECT_THAT(command("InTopWindow", "0").errors, IsEmpty());
    EXPECT_FALSE(isOn("TopWindow"));  // 0 is the value it starts with
    command("InTopWindow", "1");
    EXPECT_TRUE(isOn("TopWindow"));
    // 400 frames of 0.02 s are 8 s. Without the wait, the lock alone could explain why the
    // repeated "1" does nothing.
    for (int frame = 0; frame < 400; ++frame) viewer.step(0.02f);  // past the window's lock
    command("InTopWindow", "1");
    EXPECT_TRUE(isOn("TopWindow"));  // the same value again: ignored, not toggled
    // A changed value flips the window whatever the number is, so 2 after 1 closes it again.
    command("InTopWindow", "2");
    EXPECT_FALSE(isOn("TopWindow"));
    EXPECT_THAT(command("InTopWindow", "x").errors, SizeIs(1));
}

TEST_F(VzappSurfaceAnimatorTest, WheelsSpinOnlyForExactlyOne) {
    // The second "1" turns the spin back on, so that " 1" is seen to stop it.
    for (auto [text, on] : {std::pair{"1", true}, {"true", false}, {"1", true}, {" 1", false}}) {
        command("SetKTA_WheelRotation", text);
        EXPECT_EQ(isOn("Wheels"), on) << text;
    }
}

}  // namespace

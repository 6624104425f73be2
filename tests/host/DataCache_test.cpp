/*
 * Exercises DataCache, which keeps the configurator's choices as integers and texts in the
 * viewer's preferences. Each ViewerRun holds one viewer with one cache, either in memory or on a
 * folder, and two runs on the same folder show what survives a restart. Values are checked both
 * through the cache's readers and directly under their keys, so that a setter and getter sharing
 * the same wrong key would be caught. The last tests cover commands from the host, persistence and
 * a write that fails.
 */
#include "host/DataCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/scene.h"
#include "support/core_fixture.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// These are the key spellings as stored, such as KTAPadel behind SetKTAPedal. Changing one would
// cut the reader off from values saved earlier.
const char* const kFixedKeys[] = {"NeedRead", "CarBodyColor", "InsideColor",  "WheelType", "Vcam",
                                  "Maskshow", "FL",           "FR",           "BL",        "BR",
                                  "Trunk",    "RVBTopWindow", "KTATopWindow", "KTAPadel"};

// One viewer run: a scene with a DataCache on the object "Cache", preferences in folder (memory
// only without one).
struct ViewerRun {
    // The data folder is set before the scene is created, so the cache never runs against
    // preferences from elsewhere.
    explicit ViewerRun(const fs::path& folder = {}) {
        viewer.setDataFolder(folder);
        cache =
            &viewer.engine().createScene("Test").createObject("Cache").addComponent<DataCache>();
    }
    vz::Preferences& prefs() { return viewer.engine().prefs(); }
    std::vector<std::string> errors() const { return vztest::errorLines(viewer); }

    vz::Viewer viewer;
    // The scene inside viewer owns the component, so this pointer is valid only as long as the
    // run.
    DataCache* cache = nullptr;
};

class DataCacheTest : public ::testing::Test {
  protected:
    fs::path file() const { return folder / vz::Preferences::kFileName; }

    // folder refers to the path inside temp, so temp has to be declared, and thereby built, first.
    vztest::TempFolder temp{"datacache"};
    const fs::path& folder = temp.path();
};

// An absent key gives the reader's own default, and these differ: the mask reads 1 and a button
// true, while doors, windows and the pedal read false.
TEST_F(DataCacheTest, AFreshInstallReadsTheDefaults) {
    ViewerRun run(folder);
    DataCache& c = *run.cache;
    EXPECT_EQ(c.GetReadState(), 0);
    EXPECT_EQ(c.GetCarbodyColor(), "kta_color_ex_white");
    EXPECT_EQ(c.GetInsideColor(), "kta_color_in_white");
    EXPECT_EQ(c.GetWheelType(), "kta_wheels_20inch_twotone");
    EXPECT_EQ(c.GetVcam(), 0);
    EXPECT_EQ(c.GetMaskshow(), 1);
    for (int pos = 1; pos <= 5; ++pos) EXPECT_FALSE(c.GetDoorState(pos)) << pos;
    EXPECT_FALSE(c.getRVBTopWindow());
    EXPECT_FALSE(c.GetKTATopWindow());
    EXPECT_FALSE(c.GetKTAPedal());
    EXPECT_TRUE(c.ReadBtnState("x"));
    EXPECT_TRUE(c.ReadBtnState(""));
    EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
}

// Each write lands under its own key only, and its reader gives it back.
TEST(DataCache, EachOperationUsesItsKey) {
    using Stored = std::variant<int, std::string>;
    // The type held in stored also selects how the raw preference is read back, as an integer or
    // as text.
    struct Case {
        const char* key;
        std::function<void(DataCache&)> write;
        Stored stored;
        std::function<Stored(DataCache&)> read;
    };
    // Each written value differs from the default of its reader, such as 0 for Maskshow and false
    // for the button, so a write that got lost cannot pass. The empty InsideColor shows that an
    // empty text is a stored value and not an absent one. Flags are stored as the integers 1 and
    // 0.
    const Case cases[] = {
        {"NeedRead", [](DataCache& c) { c.SetReadyState(7); }, 7,
         [](DataCache& c) { return c.GetReadState(); }},
        {"CarBodyColor", [](DataCache& c) { c.SetCarbodyColor("ex_5"); }, "ex_5",
         [](DataCache& c) { return c.GetCarbodyColor(); }},
        {"InsideColor", [](DataCache& c) { c.SetInsideColor(""); }, "",
         [](DataCache& c) { return c.GetInsideColor(); }},
        {"WheelType", [](DataCache& c) { c.SetWheelTYpe("w21"); }, "w21",
         [](DataCache& c) { return c.GetWheelType(); }},
        {"Vcam", [](DataCache& c) { c.SetVcam(-3); }, -3, [](DataCache& c) { return c.GetVcam(); }},
        {"Maskshow", [](DataCache& c) { c.SetMaskshow(0); }, 0,
         [](DataCache& c) { return c.GetMaskshow(); }},
        {"FL", [](DataCache& c) { c.SetDoorSate(1, true); }, 1,
         [](DataCache& c) { return int(c.GetDoorState(1)); }},
        {"FR", [](DataCache& c) { c.SetDoorSate(2, true); }, 1,
         [](DataCache& c) { return int(c.GetDoorState(2)); }},
        {"BL", [](DataCache& c) { c.SetDoorSate(3, true); }, 1,
         [](DataCache& c) { return int(c.GetDoorState(3)); }},
        {"BR", [](DataCache& c) { c.SetDoorSate(4, true); }, 1,
         [](DataCache& c) { return int(c.GetDoorState(4)); }},
        {"Trunk", [](DataCache& c) { c.SetDoorSate(5, true); }, 1,
         [](DataCache& c) { return int(c.GetDoorState(5)); }},
        {"RVBTopWindow", [](DataCache& c) { c.SetRVBTopWindow(true); }, 1,
         [](DataCache& c) { return int(c.getRVBTopWindow()); }},
        {"KTATopWindow", [](DataCache& c) { c.SetKTATopWindow(true); }, 1,
         [](DataCache& c) { return int(c.GetKTATopWindow()); }},
        {"KTAPadel", [](DataCache& c) { c.SetKTAPedal(true); }, 1,
         [](DataCache& c) { return int(c.GetKTAPedal()); }},
        {"Seat btn", [](DataCache& c) { c.SetBtnState("Seat btn", false); }, 0,
         [](DataCache& c) { return int(c.ReadBtnState("Seat btn")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        // A fresh run in memory starts without keys, which the search for stray keys below depends
        // on.
        ViewerRun run;
        k.write(*run.cache);
        // No case stores INT_MIN or "absent", so getting one of these fallbacks means that the key
        // was not written with the expected type.
        const Stored actual = std::holds_alternative<int>(k.stored)
                                  ? Stored(run.prefs().getInt(k.key, INT_MIN))
                                  : Stored(run.prefs().getString(k.key, "absent"));
        EXPECT_EQ(actual, k.stored);
        EXPECT_EQ(k.read(*run.cache), k.stored);
        for (const char* other : kFixedKeys) {
            // Going through string_view compares the characters; comparing the two pointers would
            // not be reliable. The button key is not in the list, so for it all fixed keys have to
            // be absent.
            if (std::string_view(other) != k.key) {
                EXPECT_FALSE(run.prefs().hasKey(other)) << other;
            }
        }
    }
}

// The flag setters write only 0 and 1, so the other values are put into the preferences directly.
// A stored 2 or -1 reads false, also for the button, whose default of true applies only while its
// key is absent.
TEST(DataCache, FlagsReadTrueOnlyForExactlyOne) {
    struct Reader {
        const char* key;
        std::function<bool(DataCache&)> read;
    };
    const Reader readers[] = {
        {"FL", [](DataCache& c) { return c.GetDoorState(1); }},
        {"FR", [](DataCache& c) { return c.GetDoorState(2); }},
        {"BL", [](DataCache& c) { return c.GetDoorState(3); }},
        {"BR", [](DataCache& c) { return c.GetDoorState(4); }},
        {"Trunk", [](DataCache& c) { return c.GetDoorState(5); }},
        {"RVBTopWindow", [](DataCache& c) { return c.getRVBTopWindow(); }},
        {"KTATopWindow", [](DataCache& c) { return c.GetKTATopWindow(); }},
        {"KTAPadel", [](DataCache& c) { return c.GetKTAPedal(); }},
        {"Mirror", [](DataCache& c) { return c.ReadBtnState("Mirror"); }},
    };
    ViewerRun run;
    for (const Reader& r : readers) {
        for (int stored : {1, 0, 2, -1, INT_MAX, INT_MIN}) {
            run.prefs().setInt(r.key, stored);
            EXPECT_EQ(r.read(*run.cache), stored == 1) << r.key << " holding " << stored;
        }
    }
}

// Positions 1 to 5 map to FL, FR, BL, BR and Trunk. For any other position the setter does nothing
// and the reader answers false, without an error.
TEST_F(DataCacheTest, DoorPositionsOutsideOneToFiveHaveNoKey) {
    ViewerRun run(folder);
    DataCache& c = *run.cache;
    for (int pos : {0, 6, -1, INT_MIN, INT_MAX}) {
        c.SetDoorSate(pos, true);
        EXPECT_FALSE(c.GetDoorState(pos)) << pos;
    }
    EXPECT_FALSE(fs::exists(file())) << "the store is unchanged";

    c.SetDoorSate(5, true);
    EXPECT_TRUE(c.GetDoorState(5));
    // Closing stores a 0 and does not remove the key; the fallback of -1 below would reveal a
    // missing one.
    c.SetDoorSate(5, false);
    EXPECT_FALSE(c.GetDoorState(5));
    EXPECT_EQ(run.prefs().getInt("Trunk", -1), 0);
}

// All five are opened first, so each false afterwards is the work of InitDoor. It writes explicit
// zeros and leaves no key out.
TEST(DataCache, InitDoorClosesEveryDoorAndTheTailgate) {
    ViewerRun run;
    DataCache& c = *run.cache;
    for (int pos = 1; pos <= 5; ++pos) c.SetDoorSate(pos, true);
    c.InitDoor();
    for (int pos = 1; pos <= 5; ++pos) EXPECT_FALSE(c.GetDoorState(pos)) << pos;
    for (const char* key : {"FL", "FR", "BL", "BR", "Trunk"})
        EXPECT_EQ(run.prefs().getInt(key, -1), 0) << key;
}

// A button's name is used as the key without a prefix, so a button called "FL" and door 1 are the
// same entry and each overwrites the other. Names for new buttons have to avoid the fixed keys
// unless this sharing is wanted.
TEST(DataCache, ButtonNamesShareTheKeysOfTheFixedEntries) {
    ViewerRun run;
    DataCache& c = *run.cache;
    c.SetBtnState("FL", true);
    EXPECT_TRUE(c.GetDoorState(1));
    c.SetDoorSate(1, false);
    EXPECT_FALSE(c.ReadBtnState("FL"));
    c.SetBtnState("KTAPadel", true);
    EXPECT_TRUE(c.GetKTAPedal());
}

TEST(DataCache, TheHostReachesTheTextSettersAndInitDoor) {
    ViewerRun run;
    DataCache& c = *run.cache;
    c.SetDoorSate(2, true);
    c.SetDoorSate(5, true);
    run.viewer.send("Cache", "SetCarbodyColor", "ex_color_5_Aster");
    // The byte 0xff is not valid UTF-8 and the newline is a control character; both have to come
    // back unchanged.
    run.viewer.send("Cache", "SetInsideColor", "in \xff\n");
    // The empty text is stored as such, so the reader gives "" and not its default wheel type.
    run.viewer.send("Cache", "SetWheelTYpe");  // no text: the empty one
    // InitDoor takes no text. The front right door and the tailgate, opened above, have to be
    // closed after the frame.
    run.viewer.send("Cache", "InitDoor", "ignored");
    run.viewer.step(0.02f);
    EXPECT_EQ(c.GetCarbodyColor(), "ex_color_5_Aster");
    EXPECT_EQ(c.GetInsideColor(), "in \xff\n");
    EXPECT_EQ(c.GetWheelType(), "");
    EXPECT_FALSE(c.GetDoorState(2));
    EXPECT_FALSE(c.GetDoorState(5));
    EXPECT_THAT(run.errors(), IsEmpty());
}

TEST_F(DataCacheTest, ValuesWrittenInOneRunAreReturnedInTheNext) {
    {
        // The block ends the first viewer before the second opens the same folder. Writing runs on
        // another thread, so the values have to be on disk by the time this run is gone.
        ViewerRun first(folder);
        DataCache& c = *first.cache;
        c.SetReadyState(1);
        c.SetCarbodyColor("ex_color_3");
        c.SetInsideColor("in_black");
        c.SetWheelTYpe("w19");
        c.SetVcam(2);
        c.SetMaskshow(0);
        c.SetDoorSate(3, true);
        c.SetRVBTopWindow(true);
        c.SetKTATopWindow(true);
        c.SetKTAPedal(true);
        c.SetBtnState("Seat", false);
        EXPECT_THAT(first.errors(), IsEmpty());
    }
    ViewerRun second(folder);
    DataCache& c = *second.cache;
    EXPECT_EQ(c.GetReadState(), 1);
    EXPECT_EQ(c.GetCarbodyColor(), "ex_color_3");
    EXPECT_EQ(c.GetInsideColor(), "in_black");
    EXPECT_EQ(c.GetWheelType(), "w19");
    EXPECT_EQ(c.GetVcam(), 2);
    EXPECT_EQ(c.GetMaskshow(), 0);
    EXPECT_TRUE(c.GetDoorState(3));
    // Door 4 was never written and still reads its default, so saving door 3 did not spill over.
    EXPECT_FALSE(c.GetDoorState(4));
    EXPECT_TRUE(c.getRVBTopWindow());
    EXPECT_TRUE(c.GetKTATopWindow());
    EXPECT_TRUE(c.GetKTAPedal());
    // false is the telling value for a button, since an entry lost between the runs would read
    // true.
    EXPECT_FALSE(c.ReadBtnState("Seat"));
    EXPECT_THAT(second.errors(), IsEmpty());
}

// Replacing the folder with a plain file of the same name makes it impossible to create the
// folder, so the write has to fail.
TEST_F(DataCacheTest, AFailedWriteIsOneErrorLineInALaterFrame) {
    ViewerRun run(folder);
    fs::remove_all(folder);
    std::ofstream(folder) << "a file where the folder was";
    run.cache->SetVcam(3);
    // The new value is served from memory at once and does not depend on the write succeeding.
    EXPECT_EQ(run.cache->GetVcam(), 3);
    // The write runs on another thread; its failure is logged at the start of a frame.
    for (int frame = 0; frame < 500 && run.errors().empty(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        run.viewer.step(0.02f);
    }
    // One more frame gives a repeated report the chance to appear, which the count of exactly one
    // would catch.
    run.viewer.step(0.02f);
    ASSERT_EQ(run.errors().size(), 1u);
    EXPECT_THAT(run.errors()[0], HasSubstr("not written (create folder: "));
}

}  // namespace

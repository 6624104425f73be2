// The first-generation showroom at 320 x 180, headless: the ambient light and a road show where
// they should and nowhere else. These need an X display (see support/renderer_required.h).
#ifdef VZ_RENDER_FILAMENT

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "render/Snapshot.h"
#include "render/filament/FilamentRenderer.h"
#include "support/core_fixture.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"
#include "support/sample_picture.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using vztest::ImageRegion;

constexpr float kDt = 1.0f / 30;
constexpr float kSettleSeconds = 4;
constexpr int kWidth = 320, kHeight = 180;
constexpr int kLevels = 12;  // a channel difference still counted as the same

// The intro view frames the car in the middle; above it only the showroom's backdrop.
constexpr ImageRegion kWhole{0, 0, kWidth, kHeight};
constexpr ImageRegion kAboveTheCar{0, 0, kWidth, 55};
constexpr ImageRegion kCarSide{115, 78, 80, 18};
constexpr ImageRegion kBelowTheCar{0, 130, kWidth, 50};

struct Look {
    std::string name;
    std::vector<std::pair<const char*, std::string>> commands;  // (object, operation text)
    std::vector<std::pair<ImageRegion, long long>> changes;     // at least so many pixels
    std::vector<ImageRegion> same;                              // not one pixel
};

void PrintTo(const Look& l, std::ostream* out) {
    *out << l.name;
}

class FilamentSurroundingsTest : public vztest::SamplePictureTest,
                                 public ::testing::WithParamInterface<Look> {
  protected:
    // The intro's camera move and the hotspot buttons' fade-in settle first: only the commands
    // may change the picture.
    void SetUp() override { open("Gen1Showroom", kWidth, kHeight, kDt, kSettleSeconds); }
    std::string file(const std::string& name) const {
        return (fs::path(::testing::TempDir()) / (name + ".png")).string();
    }
};

TEST_P(FilamentSurroundingsTest, ShowsWhereItShouldAndNowhereElse) {
    const Look& look = GetParam();
    const vz::Pixels before = frame();
    for (const auto& [object, command] : look.commands) {
        const size_t space = command.find(' ');
        viewer.send(object, command.substr(0, space),
                    space == std::string::npos ? "" : command.substr(space + 1));
    }
    viewer.step(kDt);
    viewer.step(kDt);  // the frame after the end-of-frame destroys
    const vz::Pixels after = frame();
    EXPECT_EQ(vz::writePng(after, file(look.name + ".after")), "");
    for (const auto& [region, pixels] : look.changes) {
        const vztest::ImageDiff diff = vztest::compareImages(before, after, kLevels, region);
        EXPECT_GE(diff.differing, pixels) << diff.describe();
    }
    for (const ImageRegion& region : look.same) {
        const vztest::ImageDiff diff = vztest::compareImages(before, after, kLevels, region);
        EXPECT_EQ(diff.differing, 0) << diff.describe() << "; see " << file(look.name + ".diff");
        if (diff.differing)
            vztest::writeDifferenceImage(before, after, kLevels, file(look.name + ".diff"), region);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gen1Showroom, FilamentSurroundingsTest,
    ::testing::Values(
        // The body paints take the tint: the body changes, the floor and backdrop do not.
        Look{"WarmAmbientColour",
             {{"APIControl", "SetAmbientColor 255,128,0"}},
             {{kCarSide, 700}},
             {kAboveTheCar, kBelowTheCar}},
        // The upper part of the region is glass, which reflects the studio: what shows through
        // it changes less than the paint below.
        Look{"AmbientStrength",
             {{"APIControl", "SetAmbientPow 0.5"}},
             {{kCarSide, 350}},
             {kAboveTheCar, kBelowTheCar}},
        // A strength of 0 adds nothing: the same picture.
        Look{"NoAmbient",
             {{"APIControl", "SetAmbientColor 255,255,255"}, {"APIControl", "SetAmbientPow 0"}},
             {},
             {kWhole}},
        // A bad colour changes nothing.
        Look{"BadAmbientColour",
             {{"APIControl", "SetAmbientColor 255,128"}, {"APIControl", "SetAmbientPow x"}},
             {},
             {kWhole}},
        // The first road runs under the car: the floor around it changes, the body and the
        // backdrop above it do not.
        Look{"FirstRoad",
             {{"CarPhysics", "AndroidChangeRoad"}},
             {{kBelowTheCar, 1500}},
             {kAboveTheCar, kCarSide}},
        // The fifth road step is "none": the picture is the one before.
        Look{"RoadCycledToNone",
             {{"CarPhysics", "AndroidChangeRoad"},
              {"CarPhysics", "AndroidChangeRoad"},
              {"CarPhysics", "AndroidChangeRoad"},
              {"CarPhysics", "AndroidChangeRoad"},
              {"CarPhysics", "AndroidChangeRoad"}},
             {},
             {kWhole}}),
    [](const ::testing::TestParamInfo<Look>& info) { return info.param.name; });

}  // namespace

#endif  // VZ_RENDER_FILAMENT

// The Filament renderer on the sample showroom at 320 x 180, headless: the outside view matches
// the committed picture, and what the host changes shows where it should. These need an X
// display (./vz test starts Xvfb; see support/renderer_required.h).
#ifdef VZ_RENDER_FILAMENT

#include "render/filament/FilamentRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/post_pass.h"
#include "platform/scene_manager.h"
#include "platform/texture_loader.h"
#include "platform/ui.h"
#include "render/Snapshot.h"
#include "support/core_fixture.h"
#include "support/image_compare.h"
#include "support/renderer_required.h"
#include "support/sample_picture.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using vztest::ImageRegion;

constexpr float kDt = 1.0f / 30;
constexpr int kWidth = 320, kHeight = 180;
const fs::path kReference = fs::path(VZ_SOURCE_DIR) / "tests/render/reference";

// Software rasterisers differ a little between versions: a few levels per channel, and edges.
constexpr vztest::ImageTolerance kSameLook{24, 0.02};

std::vector<int> pixelAt(const vz::Pixels& p, int x, int y) {
    const auto rgba = p.rgba().subspan((size_t(y) * size_t(p.width) + size_t(x)) * 4, 4);
    return {rgba.begin(), rgba.end()};
}

class FilamentShowroomTest : public vztest::SamplePictureTest {
  protected:
    void SetUp() override {
        open("Gen2Showroom", kWidth, kHeight, kDt);
        if (renderer_) fastForward(1);
    }

    std::string diffPath(const std::string& name) const {
        return (fs::path(::testing::TempDir()) / (name + ".diff.png")).string();
    }

    std::vector<std::string> errors() const { return vztest::errorLines(viewer); }
};

TEST_F(FilamentShowroomTest, OutsideViewMatchesTheReferencePicture) {
    const vz::Pixels actual = frame();
    ASSERT_EQ(actual.width, kWidth);
    ASSERT_EQ(actual.height, kHeight);
    const fs::path reference = kReference / "showroom_outside.png";
    const fs::path written = fs::path(::testing::TempDir()) / "showroom_outside.actual.png";
    EXPECT_EQ(vz::writePng(actual, written), "");
    EXPECT_TRUE(vztest::imagesMatch(vztest::loadImage(reference), actual, kSameLook,
                                    diffPath("showroom_outside")))
        << "this frame: " << written;
    EXPECT_GT(renderer_->drawnRenderables(), 20u);
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(FilamentShowroomTest, TheDisplayReportsTheDriversDevice) {
    const vz::GraphicsDevice& device = viewer.engine().display().device;
    EXPECT_NE(device.name, vz::GraphicsDevice().name);
    EXPECT_EQ(device.name, renderer_->device().name);
    EXPECT_THAT(device.version, ::testing::StartsWith("OpenGL "));
    EXPECT_GE(device.renderTargets, 1);
}

TEST_F(FilamentShowroomTest, TheDisplaysResolutionAndOrientationShapeTheFrame) {
    viewer.engine().display().setResolution(160, 90, false);
    viewer.step(kDt);
    vz::Pixels windowed = frame();
    EXPECT_EQ(windowed.width, 160);
    EXPECT_EQ(windowed.height, 90);
    viewer.engine().display().orientation = vz::ScreenOrientation::Portrait;
    viewer.step(kDt);
    vz::Pixels portrait = frame();
    EXPECT_EQ(portrait.width, 90);
    EXPECT_EQ(portrait.height, 160);
}

// The sample's backdrop covers the background: without it the host's colour shows, as sent.
TEST_F(FilamentShowroomTest, TheBackgroundTakesTheHostsColour) {
    viewer.engine().activeScene()->find("UI/Background")->setActive(false);
    viewer.step(kDt);
    EXPECT_THAT(pixelAt(frame(), 4, 4), ElementsAre(49, 77, 121, 255));  // the camera's own
    viewer.send("APIControl", "SetCameraBGColor", "FF8000");
    viewer.step(kDt);
    EXPECT_THAT(pixelAt(frame(), 4, 4), ElementsAre(254, 128, 0, 255));
}

TEST_F(FilamentShowroomTest, AClosedSceneLeavesNothingDrawn) {
    ASSERT_GT(renderer_->drawnRenderables(), 0u);
    viewer.engine().closeAllScenes();
    viewer.step(kDt);
    EXPECT_EQ(renderer_->drawnRenderables(), 0u);
    viewer.engine().sceneManager().loadSceneAsync("Gen2Showroom");
    fastForward(0.5f);  // and the next one draws from the same shared meshes
    EXPECT_GT(renderer_->drawnRenderables(), 20u);
    EXPECT_EQ(frame().error, "");
}

struct Change {
    std::string name;
    std::function<void(vz::Viewer&)> apply;
    float seconds;        // time for the change to play out
    ImageRegion region;   // where it must show
    long long minPixels;  // pixels of the region that must change
};

void PrintTo(const Change& c, std::ostream* out) {
    *out << c.name;
}

class FilamentChangeTest : public FilamentShowroomTest,
                           public ::testing::WithParamInterface<Change> {};

TEST_P(FilamentChangeTest, ShowsInItsRegion) {
    const Change& change = GetParam();
    const vz::Pixels before = frame();
    change.apply(viewer);
    fastForward(change.seconds);
    const vz::Pixels after = frame();
    const vztest::ImageDiff diff = vztest::compareImages(before, after, 24, change.region);
    ASSERT_EQ(diff.error, "");
    EXPECT_GE(diff.differing, change.minPixels) << diff.describe();
    if (diff.differing < change.minPixels)
        vztest::writeDifferenceImage(before, after, 24, diffPath(change.name), change.region);
}

void send(vz::Viewer& v, const char* object, const char* operation, const char* text) {
    v.send(object, operation, text);
}

INSTANTIATE_TEST_SUITE_P(
    Showroom, FilamentChangeTest,
    ::testing::Values(
        Change{"FrontRightDoorOpens",
               [](vz::Viewer& v) { send(v, "APIControl", "DoorControl", "2"); },
               3.5f,
               {130, 60, 90, 60},
               150},
        Change{"BodyColourSwitches",
               [](vz::Viewer& v) { send(v, "APIControl", "ConfigureSwitch", "ex_color_0_Aster"); },
               0.2f,
               {100, 60, 120, 80},
               2000},
        // The head lamps are a few pixels at this size, on the vehicle's far end, whose light
        // paint the studio's end fill brightens.
        Change{"DippedLampsLightUp",
               [](vz::Viewer& v) { send(v, "CarLight", "OnDippedLights", "1"); },
               0.2f,
               {200, 60, 120, 80},
               2},
        Change{"MaskAtHalfAlphaDimsTheView",
               [](vz::Viewer& v) {
                   vz::Object* mask = v.engine().find("Mask");
                   ASSERT_NE(mask, nullptr);
                   mask->getComponent<vz::Image>()->color = {0, 0, 0, 0.5f};
               },
               0.1f,
               {0, 0, kWidth, kHeight},
               kWidth* kHeight * 9 / 10},
        Change{"WrapFilmShowsItsImage",
               [](vz::Viewer& v) {
                   send(v, "APIControl", "SetPPF", VZ_SOURCE_DIR "/assets/samples/wrap.png");
                   v.step(kDt);  // the command queues the load, which another thread does
                   v.engine().textureLoader().waitIdle();
               },
               0.5f,
               {60, 40, 200, 100},
               500},
        // Both passes are on in the sample: without them the vehicle's edges are stepped.
        Change{
            "AntialiasingPassesOff",
            [](vz::Viewer& v) {
                send(v, "APIControl", "SetFXAA", "0");
                v.engine().find("MainCamera")->getComponent<vz::Antialiasing>()->setEnabled(false);
            },
            0.1f,
            {0, 0, kWidth, kHeight},
            30},
        Change{"InactiveVehicleDisappears",
               [](vz::Viewer& v) {
                   vz::Object* vehicle = v.engine().find("Vehicle");
                   ASSERT_NE(vehicle, nullptr);
                   vehicle->setActive(false);
               },
               0.1f,
               {100, 60, 120, 80},
               120 * 80 / 2}),
    [](const auto& info) { return info.param.name; });

// The middle of the frame, where the plate is, and the labels on it.
const vztest::ImageRegion kPlate{100, 60, 120, 60};
const char* const kFrontLabels[] = {"PlateFrontProvince", "PlateFrontFirst", "PlateFrontRest"};

// The licence plates are world-space canvases, seen up close.
class FilamentPlateTest : public FilamentShowroomTest {
  protected:
    void SetUp() override {
        FilamentShowroomTest::SetUp();
        if (!renderer_) return;
        aimAtFrontPlate();
    }

    // The camera rig is stopped and the camera put 80 cm in front of the plate.
    void aimAtFrontPlate() {
        vz::Camera* camera = vz::Camera::main(viewer.engine());
        ASSERT_NE(camera, nullptr);
        for (const auto& c : camera->object().components())
            if (c.get() != camera) c->setEnabled(false);
        vz::Object* plate = viewer.engine().find("PlateFront");
        ASSERT_NE(plate, nullptr);
        const vz::Vec3 at = plate->position();
        camera->object().setPosition(plate->transformPoint({0, 0, 0.8f}));
        camera->object().lookAt(at);
    }

    vz::Pixels stepped() {
        viewer.step(kDt);
        return frame();
    }

    long long changed(const vz::Pixels& a, const vz::Pixels& b) {
        const vztest::ImageDiff diff = vztest::compareImages(a, b, 24, kPlate);
        EXPECT_EQ(diff.error, "");
        return diff.differing;
    }
};

TEST_F(FilamentPlateTest, ThePlateShowsTheHostsTextAndIsBlankWithoutOne) {
    const vz::Pixels sample = stepped();
    viewer.send("APIControl", "SetLicensePlate", "粤B12345D");
    const vz::Pixels sent = stepped();
    EXPECT_GT(changed(sample, sent), 100);

    for (const char* name : kFrontLabels)
        viewer.engine().find(name)->getComponent<vz::Text>()->text = "";
    const vz::Pixels empty = stepped();
    EXPECT_GT(changed(sent, empty), 100);
    // An empty label draws nothing: the same as no label at all.
    for (const char* name : kFrontLabels) viewer.engine().find(name)->setActive(false);
    EXPECT_EQ(changed(empty, stepped()), 0);
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT

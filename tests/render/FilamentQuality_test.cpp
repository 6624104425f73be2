// How the display settings and the main camera's passes become the frame's output size,
// multisampling and anti-aliasing; no display needed.
#ifdef VZ_RENDER_FILAMENT

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/post_pass.h"
#include "render/filament/QualitySettings.h"
#include "support/core_fixture.h"

namespace {

using vz::AAMode;
using vz::FrameQuality;

// Each row's setter runs against the test's display and camera object before anything is computed,
// so a row states just its departure from the defaults. The name becomes part of the gtest name,
// so it must be unique in the table and made of characters gtest accepts there.
struct QualityCase {
    std::string name;
    std::function<void(vz::Display&, vz::Object& camera)> set;
    // The rows fill this by position: width, height, samples, fxaa, temporal. {320, 180, 1, true,
    // false} is full size, one sample, FXAA on, temporal off.
    FrameQuality expected;  // for a 320 x 180 target
};

// gtest finds this by argument-dependent lookup and prints the row's name when a case fails,
// instead of dumping the struct's bytes.
void PrintTo(const QualityCase& c, std::ostream* out) {
    *out << c.name;
}

class FilamentQualityTest : public vztest::CoreTest,
                            public ::testing::WithParamInterface<QualityCase> {};

TEST_P(FilamentQualityTest, FollowsTheSettings) {
    const QualityCase& c = GetParam();
    vz::Object& camera = make("Main");
    c.set(engine().display(), camera);
    // 320 x 180 is the target the expected sizes are written for. The setter has to run first,
    // because the quality is computed once, here, from the display and the camera as they are now.
    const FrameQuality q = vz::QualitySettings::of(engine().display(), &camera, 320, 180);
    EXPECT_EQ(q.width, c.expected.width);
    EXPECT_EQ(q.height, c.expected.height);
    // The casts make a failure print numbers even if the field is a byte-sized type, which a
    // stream would show as a character.
    EXPECT_EQ(int(q.samples), int(c.expected.samples));
    EXPECT_EQ(q.fxaa, c.expected.fxaa);
    EXPECT_EQ(q.temporal, c.expected.temporal);
}

// Puts both passes on the camera so that a row can separate a pass being present from its being
// enabled. With fxaa false and selectable true, the result has to come from the mode alone; with
// both false, the mode is still set but must not count.
void passes(vz::Object& camera, bool fxaa, AAMode mode, bool selectable = true) {
    camera.addComponent<vz::FXAA>().setEnabled(fxaa);
    camera.addComponent<vz::Antialiasing>().mode = mode;
    // Looks up the component added just above, so it has to come after that line.
    camera.getComponent<vz::Antialiasing>()->setEnabled(selectable);
}

// Six samples become 4 and 64 become 8; Portrait turns 320 x 180 into 180 x 320. The NFAA row
// expects fxaa although the FXAA component is disabled, and the SSAA row expects 4 samples
// although msaaSamples is left alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, FilamentQualityTest,
    ::testing::Values(
        QualityCase{"FullScreenFillsTheTarget",
                    [](vz::Display&, vz::Object&) {},
                    {320, 180, 1, false, false}},
        QualityCase{"WindowedResolutionIsTheOutputSize",
                    [](vz::Display& d, vz::Object&) { d.setResolution(200, 100, false); },
                    {200, 100, 1, false, false}},
        QualityCase{
            "PortraitStandsTheOutputUp",
            [](vz::Display& d, vz::Object&) { d.orientation = vz::ScreenOrientation::Portrait; },
            {180, 320, 1, false, false}},
        QualityCase{"SizesAreKeptToWhatCanBeDrawn",
                    [](vz::Display& d, vz::Object&) { d.setResolution(-5, 100000, false); },
                    {4096, 1, 1, false, false}},
        QualityCase{"SampleCountsRoundDownToPowersOfTwo",
                    [](vz::Display& d, vz::Object&) { d.msaaSamples = 6; },
                    {320, 180, 4, false, false}},
        QualityCase{"SampleCountsStayWithinOneToEight",
                    [](vz::Display& d, vz::Object&) { d.msaaSamples = 64; },
                    {320, 180, 8, false, false}},
        QualityCase{"FxaaPassOn",
                    [](vz::Display&, vz::Object& c) { c.addComponent<vz::FXAA>(); },
                    {320, 180, 1, true, false}},
        QualityCase{"BothPassesOffDrawPlain",
                    [](vz::Display&, vz::Object& c) { passes(c, false, AAMode::FXAA2, false); },
                    {320, 180, 1, false, false}},
        QualityCase{"NfaaDrawsAsFxaa",
                    [](vz::Display&, vz::Object& c) { passes(c, false, AAMode::NFAA); },
                    {320, 180, 1, true, false}},
        QualityCase{"SsaaDrawsWithFourSamples",
                    [](vz::Display&, vz::Object& c) { passes(c, false, AAMode::SSAA); },
                    {320, 180, 4, false, false}},
        QualityCase{"DlaaDrawsTemporally",
                    [](vz::Display&, vz::Object& c) { passes(c, false, AAMode::DLAA); },
                    {320, 180, 1, false, true}}),
    [](const auto& info) { return info.param.name; });

}  // namespace

#endif  // VZ_RENDER_FILAMENT

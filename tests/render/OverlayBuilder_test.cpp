/*
 * Builds canvases and elements in a scene, turns them into quads with an OverlayBuilder and checks
 * order, place, colour and image. One build fills three results: the screen quads it returns, the
 * quads behind the scene and the world-space quads, so the last two are read after a build. Tests
 * of order go through drawn(), which finds each quad's element by its red value. The others look
 * at rectangles, corners, shared images and the error lines left after repeated builds.
 */
#include "render/OverlayBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using vz::Color;
using vz::OverlayQuad;
using vz::Vec2;

// Each element gets a colour of its own, so that a quad tells which element it came from.
class OverlayBuilderTest : public vztest::CoreTest {
  protected:
    // The pixel rectangles expected below are worked out for this 200 x 100 display unless a test
    // sets another size.
    OverlayBuilderTest() { engine().display().setResolution(200, 100, true); }

    vz::Canvas& canvas(const std::string& name, int order = 0) {
        auto& c = make(name).addComponent<vz::Canvas>();
        c.sortingOrder = order;
        return c;
    }
    // An element fills its canvas until a test changes its anchors or offsets: on this display an
    // untouched one covers (0, 0) to (200, 100).
    template <typename T = vz::Image>
    T& element(const std::string& name, vz::Object& parent) {
        auto& e = make(name, &parent).addComponent<T>();
        // The size is read before the name is added, so the first element gets red 1/64, the
        // second 2/64. Sixty-fourths are exact in a float, and namesOf() turns them back into an
        // index. A test that changes the red loses the name.
        e.color = {float(names_.size() + 1) / 64, 0.5f, 0.25f, 1};
        names_.push_back(name);
        return e;
    }
    template <typename T = vz::Image>
    T& element(const std::string& name, vz::Canvas& parent) {
        return element<T>(name, parent.object());
    }
    const std::vector<OverlayQuad>& build() { return builder.build(engine(), engine().display()); }
    std::vector<std::string> drawn() { return namesOf(build()); }
    std::vector<std::string> namesOf(const std::vector<OverlayQuad>& quads) const {
        std::vector<std::string> out;
        for (const OverlayQuad& q : quads) {
            // Red 3/64 gives 3 + 0.5, cut to 3, less 1 is index 2, the third name. Red 0 gives 0 -
            // 1, which wraps to the largest size_t and so ends as "?" instead of reading outside
            // names_.
            const size_t index = size_t(q.color.r * 64 + 0.5f) - 1;
            out.push_back(index < names_.size() ? names_[index] : "?");
        }
        return out;
    }

    vz::OverlayBuilder builder;
    std::vector<std::string> names_;
};

TEST_F(OverlayBuilderTest, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
    vz::Canvas& ui = canvas("UI");
    element("Background", ui);
    vz::Image& panel = element("Panel", ui);
    // The text must be set, since a Text without any gets no quad and would be missing from the
    // order.
    element<vz::Text>("Label", panel.object()).text = "A";
    element("Mask", ui);
    element("Popup", canvas("Top", 1));
    element("Hud", canvas("Later"));  // equal order: drawn over the earlier canvas
    element("Back", canvas("Under", -1));
    // The nested canvas hangs under UI in the hierarchy but has an order of its own: 2 puts
    // Tooltip after Popup, whose canvas has order 1.
    vz::Canvas& nested = make("Nested", &ui.object()).addComponent<vz::Canvas>();
    nested.sortingOrder = 2;
    element("Tooltip", nested);  // drawn with its own canvas, not with UI's

    EXPECT_THAT(drawn(), ElementsAre("Back", "Background", "Panel", "Label", "Mask", "Hud", "Popup",
                                     "Tooltip"));
}

// A backdrop canvas is drawn before the scene whatever its order; it leaves the quads drawn over
// the scene, and the ray test finds it under every other canvas.
TEST_F(OverlayBuilderTest, CanvasesBehindTheSceneComeApartAndUnderEveryOther) {
    vz::Canvas& ui = canvas("UI");
    element("Mask", ui);
    // Order 5 would put this canvas over UI if sorting order alone decided.
    vz::Canvas& backdrop = canvas("Backdrop", 5);
    backdrop.behindScene = true;
    element("Picture", backdrop);
    element("Popup", canvas("Top", 9));

    EXPECT_THAT(drawn(), ElementsAre("Mask", "Popup"));
    // behindScene() takes no scene of its own: it gives the result of the build that drawn() made
    // on the line before.
    EXPECT_THAT(namesOf(builder.behindScene()), ElementsAre("Picture"));
    EXPECT_THAT(vz::Canvas::inDrawOrder(engine()).front(), &backdrop);
}

// Each element but "Shown" has a single reason to be left out, so a name too many in the result
// points at the check that failed.
TEST_F(OverlayBuilderTest, HiddenTransparentAndCanvaslessElementsAreNotDrawn) {
    vz::Canvas& ui = canvas("UI");
    element("Shown", ui);
    element("Disabled", ui).setEnabled(false);
    element("Clear", ui).color.a = 0;
    // The top anchor comes down to the bottom one, which leaves a height of 0.
    element("Flat", ui).anchorMax = {1, 0};
    // The left edge moves to x = 300 while the right one stays at 200, so the width would be -100.
    element("Inverted", ui).offsetMin = {300, 0};
    vz::Image& group = element("Group", ui);
    // This element is active itself; only its parent, switched off on the next line, hides it.
    element("InGroup", group.object());
    group.object().setActive(false);
    element<vz::Text>("NoText", ui);
    make("Loose").addComponent<vz::Image>();
    vz::Canvas& off = canvas("Off");
    element("OnOffCanvas", off);
    off.setEnabled(false);
    vz::Canvas& inactive = canvas("Inactive");
    element("OnInactiveCanvas", inactive);
    inactive.object().setActive(false);

    EXPECT_THAT(drawn(), ElementsAre("Shown"));
}

TEST_F(OverlayBuilderTest, AnchorsAndOffsetsBecomePixelsOfTheCurrentDisplay) {
    vz::Image& box = element("Box", canvas("UI"));
    box.anchorMin = {0.25f, 0.5f};
    box.anchorMax = {0.75f, 1};
    box.offsetMin = {10, -20};
    box.offsetMax = {-10, 0};
    struct Case {
        int width, height;
        Vec2 min, max;
    };
    // For 200 x 100 the left edge is 0.25 * 200 + 10 = 60 and the lower one 0.5 * 100 - 20 = 30;
    // the right edge is 0.75 * 200 - 10 = 140. For 1920 x 1080 the same box starts at 480 + 10 =
    // 490 and 540 - 20 = 520, so anchors scale with the display and offsets do not.
    const Case cases[] = {{200, 100, {60, 30}, {140, 100}}, {1920, 1080, {490, 520}, {1430, 1080}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The box is left alone between the two builds, so its rectangle must be worked out anew
        // from the display on each build.
        engine().display().setResolution(c.width, c.height, false);
        const auto& quads = build();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].rect.min, c.min);
        EXPECT_EQ(quads[0].rect.max, c.max);
    }
}

TEST_F(OverlayBuilderTest, AMaskAtHalfAlphaIsAFlatFullScreenQuadAtHalfAlpha) {
    vz::Image& mask = element("Mask", canvas("UI"));
    mask.color = Color::clear();
    EXPECT_TRUE(build().empty());  // a faded-out mask costs nothing
    mask.color = {0, 0, 0, 0.5f};
    const auto& quads = build();
    ASSERT_EQ(quads.size(), 1u);
    // An Image without a sprite has no pixels to show: a null image stands for a quad of plain
    // colour.
    EXPECT_EQ(quads[0].image, nullptr);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_EQ(quads[0].rect.min, (Vec2{0, 0}));
    EXPECT_EQ(quads[0].rect.max, (Vec2{200, 100}));
}

TEST_F(OverlayBuilderTest, ASpriteShowsTheTexturesPixelsUnderTheSamePointerEachFrame) {
    auto texture = vz::Texture::fromPixels("Backdrop", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    element("Background", canvas("UI")).sprite = texture.get();

    // Held by value, so the pointer from the first build is still there to compare after the
    // second.
    const std::shared_ptr<const vz::Pixels> first = build().at(0).image;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->height, 1);
    EXPECT_EQ(std::vector<uint8_t>(first->rgba().begin(), first->rgba().end()),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(first->rgba().data(), texture->pixels().data());  // shared, not copied
    EXPECT_EQ(build().at(0).image, first);
}

TEST_F(OverlayBuilderTest, AnUndecodableSpriteIsLeftOutWithOneErrorLine) {
    auto broken = vz::Texture::fromPixelSource("Broken", [] {
        static const uint8_t junk[] = {1, 2, 3};
        return vz::Texture::decodeImage(junk);
    });
    vz::Canvas& ui = canvas("UI");
    element("Before", ui);
    element("Bad", ui).sprite = broken.get();
    element("AlsoBad", ui).sprite = broken.get();
    element("After", ui);

    EXPECT_THAT(drawn(), ElementsAre("Before", "After"));
    EXPECT_THAT(drawn(), ElementsAre("Before", "After"));
    // Two elements share the texture and two frames were built, which makes four failed draws. One
    // line means the failure is remembered per texture, not per element or frame.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0],
                ::testing::StartsWith("overlay: sprite \"Broken\" cannot be decoded: "));
}

TEST_F(OverlayBuilderTest, ATextLabelIsCentredOnItsElementAndSizedByItsHeight) {
    auto& label = element<vz::Text>("Plate", canvas("UI"));
    label.text = "京A·12345";
    // With both anchors on one point the offsets alone give the size: 180 x 30 pixels around (100,
    // 50).
    label.anchorMin = label.anchorMax = {0.5f, 0.5f};
    label.offsetMin = {-90, -15};
    label.offsetMax = {90, 15};
    label.color = {0.1f, 0.2f, 0.3f, 0.8f};

    const auto& quads = build();
    ASSERT_EQ(quads.size(), 1u) << testing::PrintToString(errors());
    const OverlayQuad& q = quads[0];
    ASSERT_TRUE(q.image);
    EXPECT_EQ(q.image->height, 30);
    EXPECT_FLOAT_EQ(q.rect.max.x - q.rect.min.x, float(q.image->width));
    EXPECT_FLOAT_EQ(q.rect.max.y - q.rect.min.y, 30);
    // The quad is as wide as its image, not as the element, and starts on a whole pixel. An odd
    // width such as 81 cannot then be centred exactly on 100, hence the half pixel of tolerance.
    EXPECT_NEAR((q.rect.min.x + q.rect.max.x) / 2, 100, 0.5f);
    EXPECT_NEAR((q.rect.min.y + q.rect.max.y) / 2, 50, 0.5f);
    EXPECT_EQ(q.rect.min.x, std::round(q.rect.min.x));  // on whole pixels
    EXPECT_FLOAT_EQ(q.color.b, 0.3f);
    EXPECT_FLOAT_EQ(q.color.a, 0.8f);
    EXPECT_EQ(build().at(0).image, q.image);  // a static label is not drawn again
}

// A world-space canvas 2 m x 1 m at (1, 2, 3), turned a quarter about y: its x runs along -z.
TEST_F(OverlayBuilderTest, WorldSpaceElementsAreLaidOutInTheCanvasPlaneInMetres) {
    vz::Canvas& plate = canvas("Plate");
    plate.worldSpace = true;
    plate.size = {2, 1};
    plate.object().setPosition({1, 2, 3});
    plate.object().setEulerAngles({0, 90, 0});
    vz::Image& panel = element("Panel", plate);
    // The canvas is centred on its object, so its own x runs from -1 to 1 and y from -0.5 to 0.5.
    // These offsets leave -0.5 to 0.5 and -0.25 to 0.25. As x runs along -z, the left edge lies at
    // z = 3 + 0.5 = 3.5.
    panel.offsetMin = {0.5f, 0.25f};
    panel.offsetMax = {-0.5f, -0.25f};
    auto& label = element<vz::Text>("Label", plate);
    label.text = "京A";
    // In canvas metres this point is 0.75 * 2 - 1 = 0.5 across and 0 up, so the label's middle
    // lies at z = 2.5, y = 2.
    label.anchorMin = label.anchorMax = {0.75f, 0.5f};
    label.offsetMin = {-0.2f, -0.05f};
    label.offsetMax = {0.2f, 0.05f};

    EXPECT_THAT(drawn(), ::testing::IsEmpty());                            // not on the screen
    EXPECT_THAT(vz::Canvas::inDrawOrder(engine()), ::testing::IsEmpty());  // nor in ray tests
    // Filled by the build inside drawn() above.
    const std::vector<vz::WorldQuad>& world = builder.worldQuads();
    ASSERT_EQ(world.size(), 2u);
    auto near = [](vz::Vec3 a, vz::Vec3 b) { return (a - b).magnitude() < 1e-4f; };
    // Corners go round from the lower left: lower right, upper right, upper left, as seen along
    // the canvas's own axes.
    const vz::Vec3 expected[] = {
        {1, 1.75f, 3.5f}, {1, 1.75f, 2.5f}, {1, 2.25f, 2.5f}, {1, 2.25f, 3.5f}};
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(near(world[0].corners[i], expected[i])) << i;
    EXPECT_EQ(world[0].image, nullptr);

    // The line is 10 cm high, rasterised sharp, in its own proportions, centred at x = 0.5.
    const vz::WorldQuad& text = world[1];
    ASSERT_TRUE(text.image);
    EXPECT_EQ(text.image->height, vz::OverlayBuilder::kWorldTextPixels);
    const float width = 0.1f * float(text.image->width) / float(text.image->height);
    EXPECT_TRUE(near(text.corners[0], {1, 1.95f, 3 - 0.5f + width / 2}));
    EXPECT_TRUE(near(text.corners[2], {1, 2.05f, 3 - 0.5f - width / 2}));
}

TEST_F(OverlayBuilderTest, WithoutAFontLabelsAreLeftOutAndTheRestIsDrawn) {
    vz::OverlayBuilder noFont("/nonexistent/font.ttc");
    vz::Canvas& ui = canvas("UI");
    element<vz::Text>("Label", ui).text = "京A";
    element("Mask", ui);
    // The second frame shows that the missing font is reported once and not on every build.
    for (int frame = 0; frame < 2; ++frame) {
        const auto& quads = noFont.build(engine(), engine().display());
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].image, nullptr);
    }
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("/nonexistent/font.ttc"));
}

}  // namespace

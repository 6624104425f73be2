// Pointer-enter and pointer-exit events: which components hear them, in which order, for the
// mouse and for each touch, and that every enter is paired with one exit.
#include "platform/pointer_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vztest::CoreTest;

// Counts what it hears and writes "enter <label>" / "exit <label>" to the shared lines.
class PointerProbe : public vz::Component {
    VZ_COMPONENT(PointerProbe)
  public:
    // Shared by all probes; while it is null they only count. The fixture points it at its own
    // list.
    static inline std::vector<std::string>* lines = nullptr;
    std::string label;
    bool failOnEnter = false;
    int enters = 0;
    int exits = 0;

  protected:
    void onPointerEnter() override {
        ++enters;
        write("enter ");
        // Thrown after counting and writing, so a failing enter still shows up in the lines.
        if (failOnEnter) throw std::runtime_error("boom");
    }
    void onPointerExit() override {
        ++exits;
        write("exit ");
    }

  private:
    void write(const char* what) {
        // An unlabelled probe goes by its object's name.
        if (lines) lines->push_back(what + (label.empty() ? object().name() : label));
    }
};

// The name registered here is the one that appears in the logged error when a handler throws.
VZ_REGISTER(PointerProbe, "PointerProbeTest", (void)t)

using Lines = std::vector<std::string>;

// A 1000 × 500 display:
//   UI           Canvas, PointerProbe
//     Panel      Image, left half; PointerProbe
//       Button   Image, the bottom-left 100 × 50 pixels; PointerProbe "Button", "Button2"
//     Other      Image, right half; PointerProbe
class PointerEventsTest : public CoreTest {
  protected:
    // kPanel is in the left half but above the button, and kOff lies beyond the 1000 pixel width,
    // over no element.
    static constexpr vz::Vec2 kButton{50, 25}, kPanel{300, 400}, kOther{800, 400}, kOff{1200, 400};

    // Every object gets its probe as it is built, and the lines are connected last.
    PointerEventsTest() {
        engine().display().setResolution(1000, 500, true);
        canvas = &ui.addComponent<vz::Canvas>();
        probe(ui);
        image("Panel", ui).anchorMax = {0.5f, 1};
        auto& button = image("Button", *scene.find("UI/Panel"));
        // Both anchors now sit on the panel's bottom-left corner, so offsetMax alone gives the
        // size of 100 by 50.
        button.anchorMax = {0, 0};
        button.offsetMax = {100, 50};
        probe(button.object(), "Button2");
        image("Other", ui).anchorMin = {0.5f, 0};
        PointerProbe::lines = &lines;
    }
    // Disconnects the probes before the list dies; members of this class go before the base
    // fixture does.
    ~PointerEventsTest() override { PointerProbe::lines = nullptr; }

    vz::Image& image(const std::string& name, vz::Object& parent) {
        vz::Object& o = make(name, &parent);
        probe(o);
        return o.addComponent<vz::Image>();
    }
    PointerProbe& probe(vz::Object& o, std::string label = "") {
        auto& p = o.addComponent<PointerProbe>();
        p.label = std::move(label);
        return p;
    }
    vz::Object& at(const char* path) { return *scene.find(path); }
    // Finds the first probe on the object, so on the button it is "Button" and never "Button2".
    // The path must exist and carry a probe.
    PointerProbe& probeOn(const char* path) { return *at(path).getComponent<PointerProbe>(); }
    // The lines of one frame.
    Lines frame() {
        // Cleared first, so the result holds only what this one step caused.
        lines.clear();
        viewer.step(0.1f);
        return lines;
    }
    Lines mouseTo(vz::Vec2 p) {
        // Moving the pointer only records the input; the events come out in the step that follows.
        engine().input().mouseMove(p);
        return frame();
    }
    Lines touch(int finger, vz::TouchPhase phase, vz::Vec2 p) {
        engine().input().touch(finger, phase, p);
        return frame();
    }

    vz::Object& ui = make("UI");
    vz::Canvas* canvas;
    Lines lines;
};

TEST_F(PointerEventsTest, TheMouseLeavesAndEntersUpToTheAncestorTheElementsShare) {
    struct Step {
        vz::Vec2 to;
        Lines heard;
    };
    // Enters run from the innermost object outwards, and exits are heard before enters. Going from
    // the button to Other leaves the button and the panel but is silent on UI, which both elements
    // share.
    const Step path[] = {
        {kButton, {"enter Button", "enter Button2", "enter Panel", "enter UI"}},
        {kButton + vz::Vec2{10, 5}, {}},  // moving within the element
        {kPanel, {"exit Button", "exit Button2"}},
        {kButton, {"enter Button", "enter Button2"}},
        {kOther, {"exit Button", "exit Button2", "exit Panel", "enter Other"}},
        {kOff, {"exit Other", "exit UI"}},
        {kOff, {}},
    };
    for (const Step& s : path) {
        SCOPED_TRACE(testing::Message() << s.to.x << "," << s.to.y);
        EXPECT_EQ(mouseTo(s.to), s.heard);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PointerEventsTest, EachTouchEntersOnBeganAndLeavesOnEndedOrCancelled) {
    using P = vz::TouchPhase;
    EXPECT_THAT(frame(), IsEmpty());  // no pointer at all yet
    EXPECT_EQ(touch(1, P::Began, kButton),
              (Lines{"enter Button", "enter Button2", "enter Panel", "enter UI"}));
    // A second finger hovers on its own: the canvas hears it too.
    EXPECT_EQ(touch(2, P::Began, kOther), (Lines{"enter Other", "enter UI"}));
    EXPECT_THAT(frame(), IsEmpty());  // both stationary
    // Only finger 1's own path counts: it was already over UI, so UI hears nothing, although
    // finger 2 is on the same element.
    EXPECT_EQ(touch(1, P::Moved, kOther),
              (Lines{"exit Button", "exit Button2", "exit Panel", "enter Other"}));
    // UI hears an exit for each finger that leaves, matching the two enters it heard.
    EXPECT_EQ(touch(1, P::Ended, kOther), (Lines{"exit Other", "exit UI"}));
    EXPECT_EQ(touch(2, P::Cancelled, kOther), (Lines{"exit Other", "exit UI"}));
    EXPECT_THAT(frame(), IsEmpty());

    // A tap between two frames enters in one and leaves in the next.
    engine().input().touch(3, P::Began, kPanel);
    engine().input().touch(3, P::Ended, kPanel);
    // Both phases arrived before this frame, yet the tap is not lost: the exit is put off to the
    // next one.
    EXPECT_EQ(frame(), (Lines{"enter Panel", "enter UI"}));
    EXPECT_EQ(frame(), (Lines{"exit Panel", "exit UI"}));
}

TEST_F(PointerEventsTest, InactiveObjectsDisabledComponentsAndDisabledCanvasesHearNothing) {
    struct Case {
        const char* name;
        // Called with true to switch the thing off before the pointer arrives, and with false to
        // restore it.
        std::function<void(bool off)> apply;
        Lines heard;  // over the button
    };
    const Case cases[] = {
        {"a disabled probe",
         [&](bool off) {
             // Index 1 is the second probe, "Button2"; the first one on the same object must keep
             // hearing.
             at("UI/Panel/Button").getComponents<PointerProbe>()[1]->setEnabled(!off);
         },
         {"enter Button", "enter Panel", "enter UI"}},
        {"a disabled element",
         [&](bool off) { at("UI/Panel/Button").getComponent<vz::Image>()->setEnabled(!off); },
         {"enter Panel", "enter UI"}},
        {"an element the ray test does not see",
         [&](bool off) { at("UI/Panel/Button").getComponent<vz::Image>()->raycastTarget = !off; },
         {"enter Panel", "enter UI"}},
        {"an inactive parent", [&](bool off) { at("UI/Panel").setActive(!off); }, {}},
        {"a disabled canvas", [&](bool off) { canvas->setEnabled(!off); }, {}},
        {"an inactive canvas object", [&](bool off) { ui.setActive(!off); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(true);
        EXPECT_EQ(mouseTo(kButton), c.heard);
        // The pointer leaves before the switch is undone, so the next case starts with nothing
        // hovered.
        mouseTo(kOff);
        c.apply(false);
    }
    // Four enters prove that each case restored what it had switched off.
    EXPECT_EQ(mouseTo(kButton).size(), 4u);  // all back
}

TEST_F(PointerEventsTest, AnEnteredComponentHearsItsExitEvenAfterItWasSwitchedOff) {
    EXPECT_EQ(mouseTo(kButton).size(), 4u);
    // The hovered element goes inactive: its components leave, the panel stays hovered.
    at("UI/Panel/Button").setActive(false);
    // The pointer has not moved; the panel beneath now receives it and was already entered, so
    // only the button's probes hear an exit.
    EXPECT_EQ(frame(), (Lines{"exit Button", "exit Button2"}));
    at("UI/Panel/Button").setActive(true);
    EXPECT_EQ(frame(), (Lines{"enter Button", "enter Button2"}));

    // Disabled while hovered: it still hears the exit of the enter it heard. One enabled (or
    // added) while hovered heard no enter and hears no exit.
    probeOn("UI/Panel/Button").setEnabled(false);
    probeOn("UI/Panel").setEnabled(false);
    // Disabling a probe neither ends the hover nor sends an exit at that moment.
    EXPECT_THAT(frame(), IsEmpty());
    probeOn("UI/Panel").setEnabled(true);
    probe(at("UI/Panel"), "Late");
    // Button hears its exit while still disabled. Late heard no enter and stays silent, and Panel,
    // off and on again in between, hears just one exit.
    EXPECT_EQ(mouseTo(kOff), (Lines{"exit Button", "exit Button2", "exit Panel", "exit UI"}));
    EXPECT_EQ(mouseTo(kPanel), (Lines{"enter Panel", "enter Late", "enter UI"}));
}

TEST_F(PointerEventsTest, DestroyedComponentsAreDroppedQuietly) {
    mouseTo(kButton);
    engine().destroy(at("UI/Panel/Button"));
    // Only the probe goes; the panel itself stays and can still be hovered.
    at("UI/Panel").destroyComponent(probeOn("UI/Panel"));
    EXPECT_THAT(frame(), IsEmpty());  // gone at the end of the frame before
    // Of the four probes entered, UI's is the only one left to be told.
    EXPECT_EQ(mouseTo(kOff), (Lines{"exit UI"}));
    mouseTo(kPanel);
    engine().closeAllScenes();  // everything goes while hovered
    // The hover still refers to things that no longer exist; the move must neither reach them nor
    // log an error.
    EXPECT_THAT(mouseTo(kOff), IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PointerEventsTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
    probeOn("UI/Panel/Button").failOnEnter = true;
    EXPECT_EQ(mouseTo(kButton),
              (Lines{"enter Button", "enter Button2", "enter Panel", "enter UI"}));
    EXPECT_THAT(errors(), ElementsAre("PointerProbeTest.onPointerEnter: boom"));
    // The component whose enter threw counts as entered and gets its exit like the rest.
    EXPECT_EQ(mouseTo(kOther), (Lines{"exit Button", "exit Button2", "exit Panel", "enter Other"}));
}

// A world-space label 5 m in front of the main camera, under a pointer that does not move.
TEST_F(PointerEventsTest, AWorldSpaceElementMovingUnderAStillPointerIsEnteredAndLeft) {
    // Takes the full-screen canvas out of the way, so the pointer can only meet the label.
    ui.setActive(false);
    make("MainCamera").addComponent<vz::Camera>();
    vz::Object& label = make("Label");
    label.setLocalPosition({0, 0, 5});
    label.addComponent<vz::Canvas>().worldSpace = true;
    vz::Object& hotspot = make("Hotspot", &label);
    probe(hotspot);
    auto& icon = hotspot.addComponent<vz::Image>();
    // The hotspot covers the middle fifth of the label in each direction, so the centre pixel hits
    // it.
    icon.anchorMin = {0.4f, 0.4f};
    icon.anchorMax = {0.6f, 0.6f};

    EXPECT_EQ(mouseTo({500, 250}), (Lines{"enter Hotspot"}));
    label.setLocalPosition({3, 0, 5});
    // Nothing was sent to the input: what lies under the pointer is worked out anew in each frame.
    EXPECT_EQ(frame(), (Lines{"exit Hotspot"}));
    label.setLocalPosition({0, 0, 5});
    EXPECT_EQ(frame(), (Lines{"enter Hotspot"}));
}

// Random touches and mouse moves with random activity changes and destroys: no component
// ever has more enters outstanding than there are pointers, and once every pointer has left
// each one has heard as many exits as enters.
TEST_F(PointerEventsTest, RandomPointersAndActivityChangesKeepEntersAndExitsPaired) {
    using P = vz::TouchPhase;
    // Only the counters matter in this test.
    PointerProbe::lines = nullptr;
    make("MainCamera").addComponent<vz::Camera>();
    vz::Object& label = make("Label", &at("UI/Other"));
    label.setLocalPosition({0, 0, 5});
    auto& world = label.addComponent<vz::Canvas>();  // nested in the screen canvas
    world.worldSpace = true;
    world.size = {4, 2};
    image("Knob", label).anchorMax = {0.5f, 0.5f};

    const char* paths[] = {"UI",       "UI/Panel",       "UI/Panel/Button",
                           "UI/Other", "UI/Other/Label", "UI/Other/Label/Knob"};
    constexpr int kFingers = 3;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // Ranges from -50 to 1049 and -50 to 549, so some points fall outside the display on every
        // side.
        auto point = [&] { return vz::Vec2{float(pick(1100)) - 50, float(pick(600)) - 50}; };
        // Weak references: one whose probe was destroyed during the step tests false and is
        // skipped below.
        std::vector<vz::Ref<PointerProbe>> probes;
        auto gather = [&] {
            probes.clear();
            for (const char* p : paths)
                if (vz::Object* o = scene.find(p))
                    for (PointerProbe* probe : o->getComponents<PointerProbe>())
                        probes.push_back(probe);
        };
        for (int f = 0; f < 300; ++f) {
            // Repeated each frame because probes are added and destroyed along the way.
            gather();
            vz::Object& o = *scene.find(paths[pick(6)]);
            switch (pick(9)) {
                case 0:
                case 1:
                    engine().input().mouseMove(point());
                    break;
                case 2:
                case 3: {
                    // Phases come in any order, so a finger may move or end without ever having
                    // begun.
                    const P phases[] = {P::Began, P::Moved, P::Ended, P::Cancelled};
                    engine().input().touch(pick(kFingers), phases[pick(4)], point());
                    break;
                }
                case 4:
                    // The root stays active, since switching it off would silence everything at
                    // once.
                    if (&o != &ui) o.setActive(!o.activeSelf());
                    break;
                case 5:
                    if (auto* p = o.getComponent<PointerProbe>()) p->setEnabled(!p->enabled());
                    break;
                case 6:
                    (pick(2) ? static_cast<vz::Component&>(*canvas) : world).setEnabled(pick(2));
                    break;
                case 7:
                    if (auto* g = o.getComponent<vz::Graphic>())
                        g->raycastTarget = !g->raycastTarget;
                    break;
                case 8:
                    // Half the time an existing probe is replaced, otherwise one more is added
                    // beside it.
                    if (auto* p = o.getComponent<PointerProbe>(); p && pick(2))
                        o.destroyComponent(*p);
                    probe(o);
                    break;
            }
            viewer.step(0.1f);
            for (const auto& p : probes)
                if (p) {
                    ASSERT_GE(p->enters - p->exits, 0) << p->object().path();
                    // One mouse and three fingers can hover a component at the same time, so at
                    // most four enters may be open.
                    ASSERT_LE(p->enters - p->exits, 1 + kFingers) << p->object().path();
                }
        }
        // Takes every pointer away: the mouse goes off the display and all fingers end.
        engine().input().mouseMove(kOff);
        for (int finger = 0; finger < kFingers; ++finger)
            engine().input().touch(finger, P::Ended, kOff);
        // More than one frame, because a touch that began and ended between frames leaves only in
        // the second.
        steps(3, 0.1f);
        gather();
        int heard = 0;
        for (const auto& p : probes) {
            // Probes switched off or on inactive objects are held to this as well, since an exit
            // is owed for every enter.
            EXPECT_EQ(p->enters, p->exits) << p->object().path();
            heard += p->enters;
        }
        EXPECT_GT(heard, 0);  // the run hovered something
        // Activity and both canvases are restored, so the next seed does not start with everything
        // switched off.
        for (const char* path : paths) scene.find(path)->setActive(true);
        canvas->setEnabled(true);
        world.setEnabled(true);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace

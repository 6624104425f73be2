#include "host/vzapp/TestBtn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/TestBtn.h"
#include "host/VZAPP_APIControl.h"
#include "mechanics/CarPhysicsFixture.h"
#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace {

using Vz::vzapp::VZAPP_CarLight;

// A second-generation panel next to a lamp controller; every group gets two dark lamps.
class TestBtnTest : public vztest::CoreTest {
  protected:
    TestBtnTest() {
        light = &make("CarLight").addComponent<VZAPP_CarLight>();
        panel = &make("Panel").addComponent<Vz::vzapp::TestBtn>();
    }

    // Runs an operation by its scene-facing name, as a button bound to it does; a failure is
    // logged as the engine logs any entry point's.
    void press(vz::Component& c, const std::string& op) {
        ASSERT_NE(c.typeInfo().operation(op), nullptr) << "no operation " << op;
        engine().dispatch({c.object().name(), op, std::nullopt});
    }
    VZAPP_CarLight::Lamps lamps(const std::string& group) {
        return {&make(group + "_0"), &make(group + "_1")};
    }
    static std::vector<bool> states(const VZAPP_CarLight::Lamps& group) {
        std::vector<bool> out;
        for (const auto& o : group) out.push_back(o->activeSelf());
        return out;
    }

    VZAPP_CarLight* light = nullptr;
    Vz::vzapp::TestBtn* panel = nullptr;
};

struct VisibilityCase {
    const char* op;
    const char* field;
};

// Every visibility button of the panel, with the array it toggles.
const VisibilityCase kVisibility[] = {{"OnclickshotBTN", "BTNS"},
                                      {"OnclickBodys", "Bodys"},
                                      {"OnclickWheel", "wheel"},
                                      {"Onclickinside", "inside"},
                                      {"Onclickcame", "cams"},
                                      {"Onclickwindow", "windows"},
                                      {"OnclickBackWindow", "backWindows"},
                                      {"OnclickLight", "lights"},
                                      {"OnclickFridge", "fridegs"},
                                      {"OnclickSpeed", "speed"},
                                      {"OnclickChargingStation", "ChargingStations"}};

TEST_F(TestBtnTest, EachVisibilityButtonTogglesItsOwnArrayByItsFirstObject) {
    for (const VisibilityCase& c : kVisibility) {
        SCOPED_TRACE(c.op);
        vz::Object& a = make(std::string(c.field) + "A");
        vz::Object& b = make(std::string(c.field) + "B");
        a.setActive(false);
        set(*panel, c.field,
            vz::Value::Array{vztest::nodeRef(a.name()), vztest::nodeRef(b.name())});

        press(*panel, c.op);  // A inactive: both shown
        EXPECT_TRUE(a.activeSelf());
        EXPECT_TRUE(b.activeSelf());
        press(*panel, c.op);  // A active: both hidden
        EXPECT_FALSE(a.activeSelf());
        EXPECT_FALSE(b.activeSelf());
        b.setActive(true);
        press(*panel, c.op);  // A decides even when B disagrees
        EXPECT_TRUE(a.activeSelf());
        EXPECT_TRUE(b.activeSelf());
    }
}

TEST_F(TestBtnTest, FirstObjectActiveInHierarchyDecides) {
    ::TestBtn& first = make("FirstPanel").addComponent<::TestBtn>();
    vz::Object& parent = make("Hidden");
    vz::Object& a = make("A", &parent);
    vz::Object& b = make("B");
    parent.setActive(false);
    b.setActive(false);
    first.Bodys = {&a, &b};

    first.OnclickBodys();  // A is active itself but not in the hierarchy
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

TEST_F(TestBtnTest, EmptyArrayIsLeftAloneAndAnUnsetSlotStopsThere) {
    vz::Object& a = make("A");
    vz::Object& b = make("B");
    panel->Bodys = {};
    press(*panel, "OnclickBodys");
    EXPECT_TRUE(errors().empty());

    panel->Bodys = {nullptr, &b};
    press(*panel, "OnclickBodys");
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(errors().size(), 1u);

    panel->Bodys = {&a, nullptr, &b};
    press(*panel, "OnclickBodys");  // A hidden, then the unset slot stops the button
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(errors().size(), 2u);
}

struct GroupCase {
    const char* op;
    VZAPP_CarLight::Lamps VZAPP_CarLight::*group;
};

const GroupCase kGroupButtons[] = {{"OnDippedLights", &VZAPP_CarLight::DippedLights},
                                   {"OnlightFront_Far", &VZAPP_CarLight::lightFront_Far},
                                   {"OnSBL", &VZAPP_CarLight::SBL},
                                   {"OnHighBrakeLight", &VZAPP_CarLight::HighBrakeLight},
                                   {"OnBrake_lights_B", &VZAPP_CarLight::Brake_lights_B},
                                   {"OnReversing_lights", &VZAPP_CarLight::Reversing_lights},
                                   {"OnFog_lights", &VZAPP_CarLight::Fog_lights},
                                   {"OnlicenseLight", &VZAPP_CarLight::licenseLight},
                                   {"OnADAS_lights", &VZAPP_CarLight::ADAS_lights},
                                   {"OnWelcomeLight", &VZAPP_CarLight::WelcomeLight}};

TEST_F(TestBtnTest, GroupLampButtonsSwitchOnOffOnTheirOwnGroup) {
    panel->carLight = light;
    for (const GroupCase& c : kGroupButtons) {
        SCOPED_TRACE(c.op);
        light->*c.group = lamps(c.op);
        for (const auto& o : light->*c.group) o->setActive(false);
        const std::vector<std::vector<bool>> expected = {
            {true, true}, {false, false}, {true, true}};
        for (const std::vector<bool>& after : expected) {
            press(*panel, c.op);
            EXPECT_EQ(states(light->*c.group), after);
        }
        light->*c.group = {};  // the next case must not touch this one
    }
}

TEST_F(TestBtnTest, FlashButtonStartsItsGroupBlinking) {
    panel->carLight = light;
    light->turnLight_F = lamps("turnF");
    for (const auto& o : light->turnLight_F) o->setActive(false);
    press(*panel, "OnturnLight_F");
    bool lit = false;
    for (int i = 0; i < 20 && !lit; ++i, viewer.step(0.1f))
        lit = light->turnLight_F[0]->activeSelf();
    EXPECT_TRUE(lit);
}

TEST_F(TestBtnTest, ChargeLightBreathesFirstThenShowsTheSteadyLamp) {
    panel->carLight = light;
    light->ChargingPortLight = lamps("port");
    vz::Object& port = *light->ChargingPortLight[0];
    // Whether the lamp went dark at some frame of the next 3 s.
    auto wentDark = [&] {
        bool dark = false;
        for (int i = 0; i < 30; ++i, viewer.step(0.1f)) dark = dark || !port.activeSelf();
        return dark;
    };
    press(*panel, "OnChargeLight");  // Charging: breathing
    EXPECT_TRUE(wentDark());
    light->StopAllRoutines();
    port.setActive(false);
    press(*panel, "OnChargeLight");  // Charge: steadily lit
    EXPECT_TRUE(port.activeSelf());
    EXPECT_FALSE(wentDark());
}

TEST_F(TestBtnTest, LampButtonWithoutControllerStillFlipsItsState) {
    light->Fog_lights = lamps("fog");
    panel->OnFog_lights();  // no controller: state becomes 1, nothing sent
    panel->carLight = light;
    panel->OnFog_lights();  // sends "0"
    EXPECT_EQ(states(light->Fog_lights), (std::vector<bool>{false, false}));
    panel->OnFog_lights();
    EXPECT_EQ(states(light->Fog_lights), (std::vector<bool>{true, true}));
}

TEST_F(TestBtnTest, VehicleSpeedIsWrittenToThePhysics) {
    auto& cpo = make("Car").addComponent<Vz::vzapp::VZAPP_CarPhysicsOpeation>();
    auto& api = make("API").addComponent<Vz::vzapp::VZAPP_APIControl>();
    api.CPO = &cpo;
    panel->apiControl = &api;
    panel->ControlVehicleSpeed("0.5");
    EXPECT_FLOAT_EQ(cpo.moveSpeed, 0.5f);
}

// The panel on a command surface that drives the physics fixture's car.
class TestBtnForwardTest : public vztest::CarPhysicsTest {
  protected:
    TestBtnForwardTest() {
        auto& api = make("API").addComponent<Vz::vzapp::VZAPP_APIControl>();
        api.CPO = &cpo;
        panel = &make("Panel").addComponent<Vz::vzapp::TestBtn>();
        panel->apiControl = &api;
    }

    Vz::vzapp::TestBtn* panel = nullptr;
};

// Every field that forwards to the surface, each with a text the surface would act on: without
// a surface none of them reaches the car or the host.
TEST_F(TestBtnForwardTest, ForwardersWithoutSurfaceDoNothing) {
    panel->apiControl = nullptr;
    const std::vector<std::string> errorsBefore = errors();  // the surface has no switcher
    const vztest::StateSnapshot state = vztest::StateSnapshot(viewer)
                                            .watch("moveSpeed", cpo.moveSpeed)
                                            .watch("MoveOpenValue", cpo.MoveOpenValue);
    int forwarders = 0;
    for (const auto& [op, binding] : panel->typeInfo().operations) {
        if (!op.starts_with("Control") && op != "ConfigureSwitch" &&
            op != "ChangeChargingStation" && op != "SwithAntialiasing")
            continue;
        ++forwarders;
        engine().dispatch({"Panel", op, op == "ConfigureSwitch" ? "ex_color_1_x" : "1"});
        run(0.5f);
        EXPECT_TRUE(state.unchanged()) << op;
    }
    EXPECT_EQ(forwarders, 31);  // the ConfigureSwitch to ControlVehicleSpeed fields
    EXPECT_EQ(errors(), errorsBefore);
}

using Forwarder = void (Vz::vzapp::TestBtn::*)(const std::string&);

// A field and the door or window slot it drives; door slots 0 LF, 1 RF, 2 LR, 3 RR.
struct SlotCase {
    Forwarder op;
    int slot;
};

class TestBtnDoorTest : public TestBtnForwardTest {
  protected:
    void expectEachOpensItsOwnDoor(const std::vector<SlotCase>& cases) {
        std::vector<bool> open(4, false);
        for (const SlotCase& c : cases) {
            std::invoke(c.op, *panel, "1");
            open[c.slot] = true;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(cpo.IsDoorOpen(i), open[i]) << "door " << i;
        }
    }
};

TEST_F(TestBtnDoorTest, SwingDoorFieldsReachTheirOwnDoor) {
    expectEachOpensItsOwnDoor({{&Vz::vzapp::TestBtn::ControlLFDoor, 0},
                               {&Vz::vzapp::TestBtn::ControlRFDoor, 1},
                               {&Vz::vzapp::TestBtn::ControlLRDoor, 2},
                               {&Vz::vzapp::TestBtn::ControlRRDoor, 3}});
}

TEST_F(TestBtnDoorTest, SlidingDoorFieldsReachTheirOwnDoor) {
    expectEachOpensItsOwnDoor({{&Vz::vzapp::TestBtn::ControlLFDoorTranslation, 0},
                               {&Vz::vzapp::TestBtn::ControlRFDoorTranslation, 1},
                               {&Vz::vzapp::TestBtn::ControlLRDoorTranslation, 2},
                               {&Vz::vzapp::TestBtn::ControlRRDoorTranslation, 3}});
}

// Window fields by the surface's slot order: LF, LR, RF, RR.
TEST_F(TestBtnForwardTest, WindowFieldsReachTheirOwnWindow) {
    const SlotCase cases[] = {{&Vz::vzapp::TestBtn::ControlLFWindow, 0},
                              {&Vz::vzapp::TestBtn::ControlLRWindow, 1},
                              {&Vz::vzapp::TestBtn::ControlRFWindow, 2},
                              {&Vz::vzapp::TestBtn::ControlRRWindow, 3}};
    std::vector<bool> moved(4, false);
    for (const SlotCase& c : cases) {
        std::invoke(c.op, *panel, "50");
        run(1);
        moved[c.slot] = true;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(windows[i]->localPosition() != vz::Vec3{}, moved[i]) << "window " << i;
    }
}

struct SunshadeCase {
    Forwarder op;
    std::vector<float> opening;  // left rear, right rear
};

// The panel's sunshade fields use their own names for the surface's sunshade commands.
TEST_F(TestBtnForwardTest, SunshadeFieldsReachTheirOwnShade) {
    const SunshadeCase cases[] = {{&Vz::vzapp::TestBtn::ControlLRWindowSunshine, {40, 0}},
                                  {&Vz::vzapp::TestBtn::ControlRRWindowSunshine, {40, 40}}};
    for (const SunshadeCase& c : cases) {
        // Through invoke: g++ 12's vptr check of a member-function-pointer call on a fixture
        // member reads a slot it never wrote.
        std::invoke(c.op, *panel, "40");
        run(2);
        EXPECT_EQ(cpo.MoveOpenValue, c.opening);
    }
}

}  // namespace

/*
 * Builds the scene that first-generation tests share and keeps pointers to its parts, so a test
 * can give a command and then look at what changed. buildCar links the surface, the mechanics and
 * the animator component, then creates the parts group by group and assigns them to the
 * components' fields. Gen1CarTest does this inside an engine build, steps one frame and notes the
 * length of the error log, so that later checks see only new entries. Gen1Car is separate from the
 * test class, so it can also be built around components made elsewhere.
 */
#pragma once
// A first-generation vehicle: the command surface holds the mechanics and the animator parts.
// Every part rests at the origin unless noted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/APIControl.h"
#include "mechanics/AnimationControl.h"
#include "mechanics/CarPhysicsFixture.h"
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/texture.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace vztest {

constexpr float kQuarter = 0.25f;

// The textures all hold the same black pixel, so tests tell them apart by pointer, not by content.
inline std::shared_ptr<vz::Texture> pixel(std::string name) {
    return vz::Texture::fromPixels(std::move(name), 1, 1, {0, 0, 0, 255});
}

// The parts of a first-generation vehicle, built around a command surface and mechanics the
// caller made. Call inside Engine::build.
struct Gen1Car {
    using Objects = CarPhysicsOpeation::Objects;

    // Call it once per instance: several lists are filled with push_back, so a second call would
    // double them and shift no slot of the first set but leave stale parts in the tests' loops.
    void buildCar(vz::Scene& scene, APIControl& surface, CarPhysicsOpeation& mechanics,
                  AnimationControl& animatorParts) {
        // These pointers come first because part() needs scene_ and car_, and the build steps
        // below work through cpo_, api_ and animator.
        scene_ = &scene;
        animator = &animatorParts;
        api_ = &surface;
        cpo_ = &mechanics;
        car_ = &mechanics.object();
        surface.CPO = &mechanics;
        mechanics.API = &surface;
        CarPhysicsOpeation& cpo = mechanics;
        // The order of the names fixes the slots: DoorLF is doors[0] and carDoors[0], DoorRR is
        // index 3 in both.
        for (const char* name : {"DoorLF", "DoorRF", "DoorLR", "DoorRR"})
            doors.push_back(&part(name));
        for (int i = 0; i < 4; ++i) {
            covers.push_back(&part("Cover" + std::to_string(i)));
            windows.push_back(&part("Window" + std::to_string(i)));
            panes.push_back(&part("Pane" + std::to_string(i)));
        }
        cpo.carDoors = refs(doors);
        cpo.DoorCover = refs(covers);
        cpo.DoorClose = vz::Curve::linear01();
        cpo.WindowR = refs(windows);
        cpo.window = refs(panes);
        seat = &part("Seat");
        seat->setLocalPosition(kSeatHome);
        cpo.driverSeat = seat;
        cpo.leftCharge = &part("FuelFlap");
        cpo.rightCharge = &part("ChargeFlap");
        buildBody();
        buildTrims();
        buildSeats();
        buildAnimator();
    }

    // Without a parent the part hangs under the car, so its local position is relative to the car.
    // Callers keep the address as a plain pointer, which must not be used once a test has
    // destroyed the object.
    vz::Object& part(std::string name, vz::Object* parent = nullptr) {
        return scene_->createObject(std::move(name), parent ? parent : car_);
    }
    // Copies the list in order, so slot i is the same object on both sides. The copies are
    // independent: a test can empty a slot in the component and still inspect the object through
    // the fixture's list.
    static Objects refs(const std::vector<vz::Object*>& objects) {
        return Objects(objects.begin(), objects.end());
    }
    // Reads the objects' own active flags in list order, so one matcher can check a whole group.
    static std::vector<bool> shown(const std::vector<vz::Object*>& objects) {
        std::vector<bool> out;
        for (vz::Object* o : objects) out.push_back(o->activeSelf());
        return out;
    }
    // Reads the material that RightMat points to; the result is null while no screen texture is
    // set.
    std::shared_ptr<vz::Texture> screenTexture() const { return screen.getTexture("_albedo"); }
    static bool isOn(const vz::Animator& a) { return a.GetBool("IsOn"); }

    // Homes away from the origin let a test tell a return home from a reset to zero.
    static constexpr vz::Vec3 kSeatHome{1, 0.3f, 0.2f};
    static constexpr vz::Vec3 kFridgeHome{0.4f, 0.1f, 0};
    static constexpr vz::Vec3 kScreenHome{0, 0.5f, -0.2f};
    static constexpr vz::Vec3 kPivotHome{0, 0.4f, 0};

    std::vector<vz::Object*> doors, covers, windows, panes;
    vz::Object* seat = nullptr;
    vz::Object* lid = nullptr;
    std::vector<vz::Object*> bars, pedals, lux, ace, eco, backSeats;
    vz::Object *bonnet = nullptr, *mirrorL = nullptr, *mirrorR = nullptr;
    vz::Object *rollFront = nullptr, *rollBack = nullptr, *fridge = nullptr;
    vz::Object *hmi = nullptr, *pivot = nullptr, *line = nullptr, *spaceInteract = nullptr;
    vz::Image *lineIcon = nullptr, *lineLabel = nullptr;
    // The component is given raw pointers from get(), so these shared pointers have to stay set
    // for as long as it may use the textures.
    std::shared_ptr<vz::Texture> lineNormal = pixel("LineNormal"), lineOn = pixel("LineOn"),
                                 labelOff = pixel("LineOffText"), labelOn = pixel("LineOnText");
    std::vector<std::shared_ptr<vz::Texture>> luxScreens, aceScreens;
    vz::Material screen{"Screen"};
    vz::Object *seatsParent = nullptr, *rearSeat = nullptr, *frontSeats = nullptr;
    vz::Object *backrest = nullptr, *legRest = nullptr, *legRest1 = nullptr, *legRest2 = nullptr;

    AnimationControl* animator = nullptr;
    vz::Animator* roofWindow = nullptr;
    vz::Animator* topCover = nullptr;
    vz::Animator* desk = nullptr;
    vz::Animator* legRestMachine = nullptr;
    vz::Animator* footStep = nullptr;
    vz::Object* coverUI = nullptr;
    vz::Object* row2 = nullptr;

  private:
    void buildBody() {
        CarPhysicsOpeation& cpo = *cpo_;
        lid = &part("TrunkLid");
        bars = {&part("Bar0"), &part("Bar1")};
        cpo.trunkLid = lid;
        cpo.Trunkbar = refs(bars);
        cpo.trunkLidRoateVector3 = {-70, 0, 0};
        cpo.Trunkscale = {1, 1.6f, 1};
        // The two bar rotations differ, 20 and 5 degrees about x, so a test can tell which of them
        // was applied.
        cpo.Trunkrotation = {20, 0, 0};
        cpo.TrunkrotationMoto = {5, 0, 0};
        bonnet = &part("Bonnet");
        cpo.bonnet = bonnet;
        cpo.bonnetRoateVector3 = {30, 0, 0};
        mirrorL = &part("MirrorL");
        mirrorR = &part("MirrorR");
        cpo.left_Sidemirror = mirrorL;
        cpo.right_Sidemirror = mirrorR;
        cpo.mirrorRoateVector3 = {0, 10, -80};
        rollFront = &part("RollFront");
        rollBack = &part("RollBack");
        cpo.TopWindowFront = rollFront;
        cpo.TopWindowBack = rollBack;
        fridge = &part("Fridge");
        fridge->setLocalPosition(kFridgeHome);
        cpo.Fridge = fridge;
        // Home and target differ in x alone, 0.4 to 0.9, so the full travel is 0.5 along one axis.
        cpo.FridgeTarget = {0.9f, 0.1f, 0};
        hmi = &part("RearScreen");
        hmi->setLocalPosition(kScreenHome);
        pivot = &part("RearScreenPivot");
        pivot->setLocalPosition(kPivotHome);
        cpo.Rear_HMI = hmi;
        cpo.Rear_HMI_Pivot = pivot;
        // The screen rises from y 0.5 to 0.9 and its pivot from 0.4 to 0.6. Resting at home counts
        // as stowed, which is the state a test begins in.
        cpo.HMITarget = {0, 0.9f, -0.2f};
        cpo.Pivottarget = {0, 0.6f, 0};
        line = &part("Line");
        line->setActive(false);
        lineIcon = &part("LineIcon").addComponent<vz::Image>();
        lineLabel = &part("LineLabel").addComponent<vz::Image>();
        cpo.Line = line;
        cpo.LineUI = lineIcon;
        cpo.LineIMG = lineLabel;
        cpo.Linenormal = lineNormal.get();
        cpo.Lineon = lineOn.get();
        cpo.LineoffText = labelOff.get();
        cpo.LineOnText = labelOn.get();
        pedals = {&part("Pedal0"), &part("Pedal1")};
        cpo.KTAPedal = refs(pedals);
    }

    // The Lux trim shows; Ace and Eco are hidden.
    void buildTrims() {
        CarPhysicsOpeation& cpo = *cpo_;
        lux = {&part("LuxSeats"), &part("LuxDash")};
        spaceInteract = &part("ktb_in_rear_spaceinteract");
        // This part belongs to the Ace group but is also held by itself, because whether Ace shows
        // it depends on the rear screen being out.
        ace = {&part("AceSeats"), spaceInteract};
        eco = {&part("EcoSeats")};
        for (auto* group : {&ace, &eco})
            for (vz::Object* o : *group) o->setActive(false);
        cpo.carLux = refs(lux);
        cpo.carAce = refs(ace);
        cpo.carEco = refs(eco);
        // Both lists are filled together so that a colour index picks the matching slot in either;
        // 0 to 2 are valid. RightTex is not set here, so it stays empty until a trim is chosen.
        for (int i = 0; i < 3; ++i) {
            luxScreens.push_back(pixel("Lux" + std::to_string(i)));
            aceScreens.push_back(pixel("Ace" + std::to_string(i)));
            cpo.RightTex_Lux.push_back(luxScreens.back().get());
            cpo.RightTex_Ace.push_back(aceScreens.back().get());
        }
        cpo.RightMat = &screen;
    }

    // Under a parent at x 2, so that the seats' world and local positions differ.
    void buildSeats() {
        CarPhysicsOpeation& cpo = *cpo_;
        seatsParent = &part("Seats");
        seatsParent->setLocalPosition({2, 0, 0});
        rearSeat = &part("RearSeat", seatsParent);
        cpo.rearSeat = rearSeat;
        cpo.rearSeatRotate = {0, 0, 60};
        frontSeats = &part("FrontSeats", seatsParent);
        // Local x is 0.5, but measured from the car it is 2 + 0.5 = 2.5, so code that mixes up the
        // two spaces misses the expected value.
        frontSeats->setLocalPosition({0.5f, 0, 0});
        backrest = &part("FrontBackrest", frontSeats);
        legRest = &part("Footdrag", frontSeats);
        // Both lower parts are children of Footdrag, so they are carried along when it turns;
        // their own local rotations are separate.
        legRest1 = &part("Footdrag_1", legRest);
        legRest2 = &part("Footdrag_2", legRest);
        backSeats = {&part("BackSeat0", seatsParent), &part("BackSeat1", seatsParent)};
        cpo.FrontSeats = frontSeats;
        cpo.FrontBackrest = backrest;
        cpo.Footdrag = legRest;
        cpo.Footdrag_1 = legRest1;
        cpo.Footdrag_2 = legRest2;
        cpo.BackSeats = refs(backSeats);
    }

    // Creates a state machine whose one parameter, IsOn, starts false. The list is assigned before
    // rebind() so that the animator is bound with the parameter already in it.
    vz::Animator& machine(vz::Object& parent, const char* name) {
        auto& a = scene_->createObject(name, &parent).addComponent<vz::Animator>();
        a.parameters = {{"IsOn", false}};
        a.rebind();
        return a;
    }

    void buildAnimator() {
        // These parts hang under the animator component's object, so they are created directly
        // instead of through part(), which would put them under the car by default.
        vz::Object& o = animator->object();
        api_->AC = animator;
        roofWindow = &machine(o, "RoofWindow");
        topCover = &machine(o, "TopCover");
        desk = &machine(o, "Desk");
        legRestMachine = &machine(o, "LegRest");
        footStep = &machine(o, "FootStep");
        coverUI = &scene_->createObject("CoverUI", &o);
        row2 = &scene_->createObject("Row2", &o);
        // Row2 starts at z -1 and its target is z -0.4, a travel of 0.6 along z.
        row2->setLocalPosition({0, 0, -1});
        AnimationControl& ac = *animator;
        ac.AC_RVBTopWindow = roofWindow;
        ac.RVB_TopCover = topCover;
        ac.AC_KTADesk = desk;
        ac.AC_KTASeat = legRestMachine;
        ac.AC_KTAFootSetp = footStep;
        ac.RVB_CoverUI = coverUI;
        ac.Row2 = row2;
        ac.target = {0, 0, -0.4f};
    }

    // Null until buildCar sets them; part() and the build steps dereference them without a check.
    vz::Scene* scene_ = nullptr;
    APIControl* api_ = nullptr;
    CarPhysicsOpeation* cpo_ = nullptr;
    vz::Object* car_ = nullptr;
};

// The vehicle on "CarPhysics" with the surface on "APIControl", tagged "APIcontrol". The
// frames are a quarter of a second, so that delays add up exactly. The fixture has stepped one
// frame: start-up is done, and its failures (the surface's start meets parts not built yet)
// are left behind newErrors().
class Gen1CarTest : public CoreTest, protected Gen1Car {
  protected:
    // The members below have already created the three objects and their components when this body
    // runs; the build only tags the surface and adds the parts.
    Gen1CarTest() {
        engine().build([&] {
            surface.setTag("APIcontrol");
            buildCar(scene, api, cpo, ac);
        });
        viewer.step(kQuarter);
        // Taken after the frame, so everything start-up logged lies below this index.
        setupErrors = errors().size();
    }

    // Rounds to whole frames: 1 second is 4 frames, while 0.1 seconds rounds to none and steps
    // nothing.
    void run(float seconds) { steps(int(std::lround(seconds / kQuarter)), kQuarter); }
    // Skips the first setupErrors entries of the log. This relies on the log only growing during a
    // test; if it were shorter than that count, the range would be invalid.
    std::vector<std::string> newErrors() const {
        const std::vector<std::string> all = errors();
        return {all.begin() + long(setupErrors), all.end()};
    }

    // Declaration order matters here: api is added to surface and cpo to car, so each object must
    // be initialised before its component.
    vz::Object& surface = make("APIControl");
    APIControl& api = surface.addComponent<APIControl>();
    vz::Object& car = make("CarPhysics");
    CarPhysicsOpeation& cpo = car.addComponent<CarPhysicsOpeation>();
    AnimationControl& ac = make("AnimationControl").addComponent<AnimationControl>();

  private:
    size_t setupErrors = 0;
};

}  // namespace vztest

// Every command of both command surfaces with hostile texts: nothing crashes, a command that
// fails writes an error line and changes and sends nothing, and the surfaces keep answering.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appearance/Ambientlight.h"
#include "appearance/MatSwitch.h"
#include "appearance/MatSwitchDetail.h"
#include "appearance/vzapp/MatSwitch.h"
#include "appearance/vzapp/MatSwitchDetail.h"
#include "camera/CamRigController.h"
#include "camera/CameraTransform.h"
#include "camera/CameraZoom.h"
#include "controls/Controller3D.h"
#include "controls/SingleButton.h"
#include "controls/btncontrol.h"
#include "host/APIControl.h"
#include "host/VZAPP_APIControl.h"
#include "platform/camera.h"
#include "platform/post_pass.h"
#include "platform/rig.h"
#include "platform/ui.h"
#include "support/core_fixture.h"
#include "support/hostile_texts.h"
#include "support/surface_fixture.h"

namespace {

using ::testing::ElementsAre;
using vztest::hostileTexts;
using vztest::shownVariant;

// Everything the surfaces' commands can change.
struct Snapshot {
    std::vector<int> numbers;  // both switchers' body, interior and wheel numbers
    std::vector<int> shown;    // the variant every entry shows
    // Only x is kept for each wheel, so a change to y or z alone would not be noticed.
    std::vector<float> wheelScales;
    int fps, msaa, width, height;
    bool fullScreen;
    vz::ScreenOrientation orientation;
    vz::Color background;
    bool fxaa;
    vz::AAMode mode;
    bool isInCar;
    std::vector<float> camera;  // first generation: views' fields of view and look speeds, zoom
    vz::Material::Properties ambient;  // the first generation's ambient light's material
    std::vector<float> hotspots;       // groups and holder shown, the button's scale and sizing
    // Compares member by member, so a new field counts as soon as snapshot() fills it. Floats must
    // match exactly, and a NaN would make a snapshot differ even from an equal one.
    bool operator==(const Snapshot&) const = default;
};

// One scene with both command surfaces, each with its own switcher, sharing one main camera.
// sweep() sends a command between two snapshots, and probe() then checks that both surfaces still
// answer.
class CommandSweep : public vztest::CoreTest {
  protected:
    CommandSweep() {
        // Everything is made inside a single build so that the references between components are
        // set before the components wake.
        engine().build([&] {
            vz::Object& camera = make("MainCamera");
            camera.addComponent<vz::Camera>();
            camera.addComponent<vz::FXAA>();
            aa = &camera.addComponent<vz::Antialiasing>();
            ms2 = &vztest::buildMatSwitch<Vz::vzapp::MatSwitch, Vz::vzapp::MatSwitchDetail>(scene);
            ms1 = &vztest::buildMatSwitch<MatSwitch, MatSwitchDetail>(scene);
            // The objects' names are the addresses used by viewer.send, so they must match the
            // strings in probe() and in the test.
            gen2 = &make("Surface2").addComponent<Vz::vzapp::VZAPP_APIControl>();
            gen2->MS = ms2;
            gen2->antialiasing = aa;
            gen1 = &make("Surface1").addComponent<APIControl>();
            gen1->MS = ms1;
            // The first generation's view rig, so that its camera commands fail on their texts.
            gen1->object().setTag("APIcontrol");
            vz::Object& rig1 = make("Rig1");
            crc = &rig1.addComponent<CamRigController>();
            for (const char* name :
                 {"View0", "View1", "View2incar", "View3incarR", "View4incar", "View3incarL"})
                crc->camerasVirtuals.push_back(
                    &make(name, &rig1).addComponent<vz::VirtualCamera>());
            crc->brain = &camera.addComponent<vz::CameraBrain>();
            crc->Mask = &make("Mask").addComponent<vz::Image>();
            gen1->CMC = crc;
            gen1->CZ = &rig1.addComponent<CameraZoom>();
            // The light works on the fixture's own material, which lets snapshot() read the
            // ambient settings straight from ambientMat.
            gen1->object().addComponent<Ambientlight>().mats = {ambientMat.get()};
            camera.addComponent<CameraTransform>();
            // Must follow the creation of gen1, because buildHotspots() writes its C3D.
            buildHotspots();
        });
    }

    // A hotspot set with one outside button, held by "Btn".
    void buildHotspots() {
        vz::Object& o = make("Hotspots");
        hotspots = &o.addComponent<btncontrol>();
        gen1->C3D = &o.addComponent<Controller3D>();
        hotspots->outsidebtn = &make("Outside", &o);
        hotspots->insidebtn = &make("Inside", &o);
        hotspots->collider = &make("Collider", &o);
        // The name "Btn" is what BtnControl looks for; the test's closing "Btn,0" depends on it.
        vz::Object& holder = make("Btn", hotspots->outsidebtn.get());
        holder.addComponent<vz::Canvas>().worldSpace = true;
        vz::Object& icon = make("BtnIcon", &holder);
        // The tag marks it as an outside button, the kind that SetOutSideBtnScale resizes.
        icon.setTag("OutsideBtn");
        icon.addComponent<vz::Image>();
        button = &icon.addComponent<SingleButton>();
        hotspots->BTNS = {&holder};
    }

    // Reads the whole state in a fixed order, as the vectors are compared position by position.
    // State that a command can change but that is not read here could change on a failure without
    // the sweep noticing.
    Snapshot snapshot() {
        Snapshot s{};
        s.numbers = {ms2->bodynum, ms2->doornum, ms2->wheelnum,
                     ms1->bodynum, ms1->doornum, ms1->wheelnum};
        // The second generation has one more list of entries, MMs, than the first.
        for (auto* entries : {&ms2->CB, &ms2->DM1, &ms2->WheelsMS, &ms2->MMs})
            for (auto& e : *entries) s.shown.push_back(shownVariant(*e));
        for (auto* entries : {&ms1->CB, &ms1->DM1, &ms1->WheelsMS})
            for (auto& e : *entries) s.shown.push_back(shownVariant(*e));
        for (auto* wheels : {&ms1->Wheels, &ms2->Wheels})
            for (auto& w : *wheels) s.wheelScales.push_back(w->localScale().x);
        vz::Display& d = engine().display();
        s.fps = d.targetFrameRate;
        s.msaa = d.msaaSamples;
        s.width = d.width();
        s.height = d.height();
        s.fullScreen = d.fullScreen();
        s.orientation = d.orientation;
        s.background = vz::Camera::main(engine())->backgroundColor;
        s.fxaa = engine().find("MainCamera")->getComponent<vz::FXAA>()->enabled();
        s.mode = aa->mode;
        s.isInCar = gen1->isInCar;
        // Two numbers for each view, field of view then look speed; the two zoom speeds follow
        // after the last view.
        for (const auto& view : crc->camerasVirtuals)
            s.camera.insert(s.camera.end(), {view->fieldOfView, view->pan.maxSpeed});
        s.camera.insert(s.camera.end(), {gen1->CZ->zoomSpeedAPI, gen1->CZ->zoomSpeedinAPI});
        s.ambient = ambientMat->properties();
        // The shown flags are stored as 0 or 1 in the float vector, ahead of the button's scale,
        // factor and limits.
        for (const auto& shown :
             {hotspots->outsidebtn, hotspots->insidebtn, hotspots->collider, hotspots->BTNS[0]})
            s.hotspots.push_back(shown->activeSelf());
        s.hotspots.insert(s.hotspots.end(), {button->object().localScale().x, button->Scaletemp,
                                             button->limit.x, button->limit.y});
        return s;
    }

    // Sends the command: a failure is one error line with nothing changed or sent; afterwards
    // each surface still answers a probe.
    void sweep(const std::string& object, const std::string& op, const std::string& text,
               bool mustFail) {
        // Must be taken before the send, as must the two counts: messages and errors pile up over
        // the whole sweep, so only the difference belongs to this command.
        const Snapshot before = snapshot();
        const size_t calls = viewer.hostCalls().size(), errorCount = errors().size();
        viewer.send(object, op, text);
        // One frame passes before the result is read, so that what the command does in that frame
        // is included.
        viewer.step(0.02f);
        const bool failed = errors().size() > errorCount;
        // Checked in one direction only: a text not listed as failing may still fail, but then it
        // has to meet the same conditions below.
        if (mustFail) {
            EXPECT_TRUE(failed) << "expected an error line";
        }
        if (failed) {
            // Exactly one line: a failure reported twice is an error here too.
            EXPECT_EQ(errors().size(), errorCount + 1);
            EXPECT_EQ(viewer.hostCalls().size(), calls) << "a failed command sent a message";
            // Compared inside EXPECT_TRUE because Snapshot has no readable print form.
            EXPECT_TRUE(snapshot() == before) << "a failed command changed something";
        }
        // Runs after successful commands as well. It comes after the message count is checked,
        // since the probe itself sends two messages.
        probe();
    }

    // Asks each surface for one answer. A failed ASSERT leaves only this function, so the sweep
    // goes on with the next text.
    void probe() {
        const size_t calls = viewer.hostCalls().size();
        viewer.send("Surface2", "FetchState", "");
        viewer.send("Surface1", "CallJs", "probe");
        viewer.step(0.02f);
        const auto& all = viewer.hostCalls();
        // Guards the two index accesses below, which would run past the end if an answer were
        // missing.
        ASSERT_EQ(all.size(), calls + 2);
        // Built from the switcher's present numbers, because earlier commands may have changed
        // them: 3, 2 and 1 give "VR:FetchDone:ex_color_3;in_color_2;wheels_1".
        EXPECT_EQ(all[calls].text, "VR:FetchDone:ex_color_" + std::to_string(ms2->bodynum) +
                                       ";in_color_" + std::to_string(ms2->doornum) + ";wheels_" +
                                       std::to_string(ms2->wheelnum));
        EXPECT_EQ(all[calls + 1].text, "VR:ButtonClicked:probe");
    }

    Vz::vzapp::MatSwitch* ms2 = nullptr;
    MatSwitch* ms1 = nullptr;
    Vz::vzapp::VZAPP_APIControl* gen2 = nullptr;
    APIControl* gen1 = nullptr;
    CamRigController* crc = nullptr;
    vz::Antialiasing* aa = nullptr;
    // Initialised before the constructor body runs, so it already exists when the light is given
    // its pointer. The fixture keeps it alive for the snapshots.
    std::shared_ptr<vz::Material> ambientMat = std::make_shared<vz::Material>("Ambient");
    btncontrol* hotspots = nullptr;
    SingleButton* button = nullptr;
};

// Commands whose text must be a number (or a list of numbers): the hostile texts but " 5 ",
// negative and largest integers, the decimal limits and the number lists fail there, and so does
// "1e309" but as hexadecimal, where it is a colour.
bool mustFail(const std::string& op, const std::string& text) {
    if (op == "SetAmbientColor") return true;  // none is three integers joined by ','
    // The hotspot set: a state needs a ','; no hostile text is a list of three numbers.
    if (op == "BtnControl") return text.find(',') == std::string::npos;
    if (op == "SetInsideBtnScale") return true;
    // Commands outside this set are never required to fail. The checks below run from special
    // texts to the general rule in the last return, so their order matters.
    static const std::set<std::string> numeric = {"SetFPS",
                                                  "SetMSAA",
                                                  "SwithAntialiasing",
                                                  "SetCameraBGColor",
                                                  "SetResolution",
                                                  "ControlCarMats",
                                                  "SetCamRotSpeed",
                                                  "SetCamZoomSpeed",
                                                  "SetCamZoomSpeedInside",
                                                  "SetOutsideFOV",
                                                  "SetInsideFOV",
                                                  "SetAmbientPow",
                                                  "SetOutSideBtnScale"};
    // These take fractions and sizes beyond 32 bits, which the whole-number commands refuse.
    static const std::set<std::string> decimal = {"SetOutsideFOV", "SetInsideFOV", "SetAmbientPow",
                                                  "SetOutSideBtnScale"};
    // Commands that accept a single negative or extreme integer. The colour, the resolution and
    // ControlCarMats are left out, so "-1" must fail for them.
    static const std::set<std::string> signedNumber = {"SetFPS",
                                                       "SetMSAA",
                                                       "SwithAntialiasing",
                                                       "SetCamRotSpeed",
                                                       "SetCamZoomSpeed",
                                                       "SetCamZoomSpeedInside",
                                                       "SetOutsideFOV",
                                                       "SetInsideFOV",
                                                       "SetAmbientPow",
                                                       "SetOutSideBtnScale"};
    if (!numeric.count(op)) return false;
    // Blanks around a number are accepted, but these two commands need a pair, and " 5 " holds one
    // number.
    if (text == " 5 ") return op == "SetResolution" || op == "ControlCarMats";
    if (text == "-1" || text == "-2147483648" || text == "2147483647")
        return !signedNumber.count(op);
    if (text == "99999999999") return !decimal.count(op);  // too big for 32 bits only
    static const std::set<std::string> floatLimits = {"3.4028235e38", "-3.4028235e38",
                                                      "1.17549435e-38"};
    // "3.4028235e38" must fail for SetFPS, which wants a whole number, but not for SetOutsideFOV.
    if (floatLimits.count(text)) return !decimal.count(op);
    // A slot past the switcher's entries switches nothing; the size is the one pair that parses.
    if (text == "2147483647_-2147483648") return op != "ControlCarMats";
    // The same pair as above but joined by ',', the separator of SetResolution; for the others it
    // is no number.
    if (text == "2147483647,-2147483648") return op != "SetResolution";
    // What is left is no number for any of these commands. "1e309" is the exception for the
    // colour, since 1, e, 3, 0 and 9 are all hexadecimal digits.
    return !(text == "1e309" && op == "SetCameraBGColor");
}

TEST_F(CommandSweep, HostileTextsToEveryCommandOfBothSurfaces) {
    // The commands are read from each type's operation table, so a newly registered one is swept
    // without a change here, though one that needs a number must be added to mustFail().
    const std::pair<std::string, const vz::TypeInfo*> surfaces[] = {
        {"Surface2", &Vz::vzapp::VZAPP_APIControl::staticType()},
        {"Surface1", &APIControl::staticType()}};
    for (auto& [object, type] : surfaces)
        for (auto& [op, binding] : type->operations)
            for (const std::string& text : hostileTexts()) {
                // The text is cut to 16 characters to keep the trace readable when a hostile text
                // is long.
                SCOPED_TRACE(object + "." + op + " \"" + text.substr(0, 16) + "\"");
                // The view commands ignore their text and set the in-car flag before they reach
                // the seat buttons, which this scene lacks.
                if (op.starts_with("GoinTo")) gen1->isInCar = op != "GoinToOut";
                sweep(object, op, text, mustFail(op, text));
            }

    // And the surfaces still do what they are asked.
    const size_t calls = viewer.hostCalls().size();
    viewer.send("Surface2", "ConfigureSwitch", "ex_color_3_Aster");
    viewer.send("Surface1", "ConfigureSwitch", "in_color_2_x");
    viewer.send("Surface2", "SetCameraBGColor", "FF0000");
    viewer.send("Surface1", "SetResolution", "1280,720");
    viewer.send("Surface1", "BtnControl", "Btn,0");
    viewer.send("Surface1", "SetOutSideBtnScale", "1.5");
    viewer.step(0.02f);
    std::vector<std::string> sent;
    for (size_t i = calls; i < viewer.hostCalls().size(); ++i)
        sent.push_back(viewer.hostCalls()[i].text);
    // Five messages for six commands, in sending order: the second generation answers a switch
    // once, the first generation twice, and the colour, resolution and scale commands send
    // nothing.
    EXPECT_THAT(sent, ElementsAre("VR:ConfigureSwitchDone:ex_color_3_Aster",
                                  "VR:ButtonClicked:ConfigureSwitchDone",
                                  "VR:ConfigureSwitchDone:in_color_2_x",
                                  "VR:ButtonClicked:BtnControlDone", "VR:BtnControlDone:Btn,0"));
    EXPECT_FALSE(hotspots->BTNS[0]->activeSelf());
    // The scale was sent after "Btn,0", so it reaches the button even though its holder is already
    // switched off.
    EXPECT_FLOAT_EQ(button->object().localScale().x, 1.5f);
    // The number in the text picks the variant: ex_color_3 gives 3 on the body entries, and
    // in_color_2 gives 2 on the interior ones below.
    EXPECT_EQ(shownVariant(*ms2->CB[0]), 3);
    EXPECT_EQ(shownVariant(*ms1->DM1[0]), 2);
    // The red byte FF is divided by 256, not 255: 255 / 256 = 0.99609375, so full red stays just
    // under 1.
    EXPECT_EQ(vz::Camera::main(engine())->backgroundColor, (vz::Color{0.99609375f, 0, 0, 1}));
    EXPECT_EQ(engine().display().width(), 1280);
}

}  // namespace

#pragma once
// A first-generation scene whose start-up runs to the end: the view rig and command surface of
// Gen1RigTest, the camera's motion detector, and a hotspot set (btncontrol with Controller3D,
// taken by the surface as C3D). Outside buttons "DoorLF" (twice: a name may be shared) and
// "Trunk", in-car buttons "Seat" and "Screen", each holder a world-space canvas whose first
// child is the button; the collider, a special button, and four seat buttons with a label on
// the first child of their first child.
#include <string>
#include <vector>

#include "camera/CameraTransform.h"
#include "camera/gen1_rig_fixture.h"
#include "controls/Controller3D.h"
#include "controls/SingleButton.h"
#include "controls/btncontrol.h"
#include "platform/ui.h"

namespace vztest {

class HotspotSetTest : public Gen1RigTest {
  protected:
    void addToScene() override {
        mainCamera.addComponent<CameraTransform>();
        vz::Object& o = make("Hotspots");
        set = &o.addComponent<btncontrol>();
        c3d = &o.addComponent<Controller3D>();
        api->C3D = c3d;
        outside = &make("OutsideBtns", &o);
        inside = &make("InsideBtns", &o);
        set->outsidebtn = outside;
        set->insidebtn = inside;
        set->collider = &make("collider", &o);
        for (const char* name : {"DoorLF", "DoorLF", "Trunk"})
            holders.push_back(&holder(name, "OutsideBtn", *outside));
        for (const char* name : {"Seat", "Screen"})
            holders.push_back(&holder(name, "InsideBtn", *inside));
        for (vz::Object* h : holders) set->BTNS.push_back(h);
        set->SPbtn = &holder("SPbtn", "OutsideBtn", o);
        for (int i = 0; i < 4; ++i) {
            vz::Object& seat = make("SeatBtn" + std::to_string(i), inside);
            vz::Object& art = make("Art", &seat);
            labels.push_back(&make("Label", &art).addComponent<vz::Text>());
            seatButtons.push_back(&seat);
            set->specialBTN.push_back(&seat);
        }
    }
    vz::Object& holder(const std::string& name, const std::string& tag, vz::Object& parent) {
        vz::Object& h = make(name, &parent);
        h.setLocalPosition({0, 0, 5});
        h.addComponent<vz::Canvas>().worldSpace = true;
        vz::Object& b = make(name + "Icon", &h);
        b.setTag(tag);
        b.addComponent<vz::Image>();
        b.addComponent<SingleButton>();
        return h;
    }
    static SingleButton& buttonOf(const vz::Object& holder) {
        return *holder.child(0).getComponent<SingleButton>();
    }
    std::vector<bool> seatsShown() const {
        std::vector<bool> out;
        for (vz::Object* s : seatButtons) out.push_back(s->activeSelf());
        return out;
    }
    bool outsideShown() const { return outside->activeSelf() && set->collider->activeSelf(); }

    btncontrol* set = nullptr;
    Controller3D* c3d = nullptr;
    vz::Object* outside = nullptr;
    vz::Object* inside = nullptr;
    std::vector<vz::Object*> holders;  // DoorLF, DoorLF, Trunk, Seat, Screen
    std::vector<vz::Object*> seatButtons;
    std::vector<vz::Text*> labels;
};

}  // namespace vztest

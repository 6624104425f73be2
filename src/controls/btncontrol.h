#pragma once
// The hotspot set: which buttons of a first-generation scene are present. The outside group and
// the collider show outside the car, the in-car group inside, both only while the master switch
// is on; single holders switch by name; the seat buttons offer the seats other than the current
// one; the special button follows the rear screen. It also passes the host's sizes on.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class APIControl;
class SingleButton;

class btncontrol : public vz::Component {
    VZ_COMPONENT(btncontrol)
  public:
    using Objects = std::vector<vz::Ref<vz::Object>>;

    Objects BTNS;             // holders, by name; the first child of each carries a SingleButton
    vz::Ref<APIControl> API;  // found by tag when unset
    vz::Ref<vz::Object> insidebtn;
    vz::Ref<vz::Object> outsidebtn;
    vz::Ref<vz::Object> collider;  // present together with the outside group
    vz::Ref<vz::Object> SPbtn;     // the special button's holder
    // Seat buttons: 0 driver's seat, 1 second row left, 2 second row right, 3 third row.
    Objects specialBTN;

    void init();
    // "ALL" sets the master switch and resynchronises; any other name switches the holders of
    // that name.
    void SetBtnState(const std::string& str, bool b);
    // Shows the group of the surface's view (isInCar), both hidden while the master switch is off.
    void SwitchInsideout();
    void SetSIbtn(bool b);
    void SetBtnscaleInside(const std::vector<std::string>& i);
    void SetBtnscaleOutside(float i);
    // Every seat button on with a transparent label, then seat i off; past the end aborts after
    // switching them all on.
    void SetSpecialBTN(int i);
    void OnDrv();
    void OnRow2L();
    void OnRow2R();
    void OnRow3();

  protected:
    void start() override;

  private:
    static SingleButton& buttonOf(const vz::Object& holder);

    bool Allbtnstate = true;
    vz::Color CTemp = vz::Color::white();  // the seat labels' colour; transparent after init
    bool inited = false;
};

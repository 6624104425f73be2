#pragma once
// The second-generation parts whose motion is authored as animation state machines: the roof
// window and its top cover (closed before the window opens), the foot step and the wheel spin.
// Each machine is driven only through its "IsOn" parameter and never read back. It also pops the
// door handles out and in.
#include <vector>

#include "mechanics/AnimatorParts.h"
#include "mechanics/HandlePos.h"
#include "platform/animator.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/rig.h"

namespace Vz::vzapp {

class VZAPP_AnimationControl : public AnimatorParts {
    VZ_COMPONENT(VZAPP_AnimationControl)
  public:
    std::vector<vz::Ref<HandlePos>> KTAHandles;
    vz::Ref<vz::Animator> KTA_Wheels;

    // Toggle with the top-cover interlock: an open cover is closed first and the window
    // follows when the cover has had its time.
    void OnClickTopwindow();
    // At once, with no lock and no cover.
    void OnClickTopwindow(bool B);
    // true pops every handle out, false takes them home, in array order.
    void DoHandle(bool b);
    void SetWheelRotation(bool l);

    // The outside view ("View1" unless the scene sets another), its aim and its framing (empty
    // without a follow target), taken before the first frame.
    vz::Ref<vz::VirtualCamera> V1;
    vz::Ref<vz::VirtualCamera> V1pov;
    vz::Ref<vz::VirtualCamera> V1CFT;
    // At once: the aim's horizontal value, the framing distance (which the zoom then keeps),
    // the lens field of view.
    void SetV1pos(float pos);
    void SetV1Dis(float dis);
    void SetV1FOV(float FOV);

  protected:
    void start() override;

  private:
    void takeOutsideView();
};

}  // namespace Vz::vzapp

#pragma once
// Shows a canvas while a toggle is on and hides it while the toggle is off.
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/ui.h"

class ShowHideCanvas : public vz::Component {
    VZ_COMPONENT(ShowHideCanvas)
  public:
    vz::Ref<vz::Toggle> toggle;
    vz::Ref<vz::Canvas> canvas;

  protected:
    void start() override;

  private:
    void show(bool isOn);
};

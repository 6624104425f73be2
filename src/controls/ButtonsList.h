#pragma once
// A show/hide toggle for a list: the object's direct children and further objects, switched on
// and off together by a scene button's press. It starts hidden.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class ButtonsList : public vz::Component {
    VZ_COMPONENT(ButtonsList)
  public:
    std::vector<vz::Ref<vz::Object>> objs;

    void onClickButtonShow();
    bool isOpen() const { return open; }

  protected:
    void start() override;

  private:
    void apply();

    bool open = false;
};

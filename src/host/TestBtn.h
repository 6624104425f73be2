#pragma once
// Test-scene panel: buttons that show and hide groups of scene objects.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class TestBtn : public vz::Component {
    VZ_COMPONENT(TestBtn)
  public:
    using Objects = std::vector<vz::Ref<vz::Object>>;

    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, BTNS, Bodys, wheel, inside, cams);
        VZ_OPS(t, OnclickshotBTN, OnclickBodys, OnclickWheel, Onclickinside, Onclickcame);
    }

    Objects BTNS;
    Objects Bodys;
    Objects wheel;
    Objects inside;
    Objects cams;

    void OnclickshotBTN();
    void OnclickBodys();
    void OnclickWheel();
    void Onclickinside();
    void Onclickcame();

  protected:
    // The first object decides: shown, the whole group is hidden; otherwise it is shown.
    static void ToggleGroup(const Objects& group);
};

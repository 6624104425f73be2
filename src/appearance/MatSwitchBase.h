#pragma once
// What both generations' MatSwitch hold and do: the wheel, door-trim and body tables of one
// generation's MatSwitchDetail, and the variant numbers that record the current configuration.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

template <typename Detail>
class MatSwitchBase : public vz::Component {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, Wheels, WheelsMS, wheelnum, DM1, doornum, CB, bodynum);
    }

    // Re-applies the stored numbers: wheels, then door trims, then body.
    void inition();
    // Each stores its number, then switches every entry of its table in array order.
    void SwitchCarbodyMat(int i);
    void SwitchDoorMat(int i);
    // Scales the wheels to inch20 when str contains "20inch" anywhere, else to inch21.
    void SwitchKTAWheelMat(int i, const std::string& str);
    void SetRVBWheel(int i);

    std::vector<vz::Ref<vz::Object>> Wheels;
    std::vector<vz::Ref<Detail>> WheelsMS;

  private:
    vz::Vec3 inch21{1.05f, 1.05f, 1.05f};
    vz::Vec3 inch20 = vz::Vec3::one();

  public:
    int32_t wheelnum = 0;
    std::vector<vz::Ref<Detail>> DM1;
    int32_t doornum = 0;
    std::vector<vz::Ref<Detail>> CB;
    int32_t bodynum = 4;

  protected:
    static void setAll(const std::vector<vz::Ref<Detail>>& table, int i);
};

class MatSwitchDetail;
namespace Vz::vzapp {
class MatSwitchDetail;
}
extern template class MatSwitchBase<MatSwitchDetail>;
extern template class MatSwitchBase<Vz::vzapp::MatSwitchDetail>;

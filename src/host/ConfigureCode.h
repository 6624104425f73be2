#pragma once
// A configuration code as the command surfaces' ConfigureSwitch reads it: '_'-separated pieces,
// the first two naming what to switch and the third the variant ("ex_color_5_Aster").
#include <string>

#include "platform/ref.h"

class ConfigureCode {
  public:
    enum class Target { None, Body, Interior, Wheels, Pedal };

    // Fewer than four pieces switch nothing. With four or more, piece 3 is parsed first, before
    // the names are looked at, so a bad number aborts (vz::ParseError) whatever they name.
    explicit ConfigureCode(std::string code);

    Target target() const { return target_; }
    int number() const { return number_; }
    const std::string& code() const { return code_; }
    // For Target::Pedal: whether the pedal is to be shown (the number is exactly 1).
    bool pedalActive() const { return number_ == 1; }
    // The reply the surfaces send once the code is applied; it carries the code unchanged.
    std::string doneMessage() const { return "VR:ConfigureSwitchDone:" + code_; }

    // Switches the material switcher's part the code names; an unset switcher aborts only when
    // the code names a part. The pedal is the surface's own business and is left alone here.
    template <typename MatSwitchT>
    void applyTo(const vz::Ref<MatSwitchT>& ms) const {
        switch (target_) {
            case Target::Body:
                ms->SwitchCarbodyMat(number_);
                break;
            case Target::Interior:
                ms->SwitchDoorMat(number_);
                break;
            case Target::Wheels:
                ms->SwitchKTAWheelMat(number_, code_);
                break;  // "20inch" anywhere
            case Target::Pedal:
            case Target::None:
                break;
        }
    }

  private:
    std::string code_;
    Target target_ = Target::None;
    int number_ = 0;
};

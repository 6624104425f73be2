#pragma once
// The ambient term of the vehicle's own materials: a strength ("_Ambientpow") and a colour
// ("_Ambientlaightcolor") written into every material of mats. The values stay in the shared
// materials until set again.
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class Ambientlight : public vz::Component {
    VZ_COMPONENT(Ambientlight)
  public:
    std::vector<vz::Ref<vz::Material>> mats;

    void SetMatpow(float i);
    // Red, green and blue as decimal integers in the first three pieces, all parsed before any
    // material changes; each channel becomes 4 x value / 255, not clamped.
    void SetMatColor(const std::vector<std::string>& i);

  private:
    float factor = 0;            // the colour gain, 4 once a colour is set
    float temp = 1.0f / 255.0f;  // 8-bit channel to unit scale
};

#pragma once
// Full-screen anti-aliasing passes a scene carries on its camera's object; the renderer applies
// the enabled ones after drawing the scene.
#include <array>

#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

// Fast approximate anti-aliasing: on while enabled.
class FXAA : public Component {
    VZ_COMPONENT(FXAA)
};

enum class AAMode { FXAA2, FXAA3Console, FXAA1PresetA, FXAA1PresetB, NFAA, SSAA, DLAA };

template <>
struct EnumNames<AAMode> {
    static constexpr std::array<const char*, 7> names{
        "FXAA2", "FXAA3Console", "FXAA1PresetA", "FXAA1PresetB", "NFAA", "SSAA", "DLAA"};
};

// An anti-aliasing pass whose algorithm is selectable.
class Antialiasing : public Component {
    VZ_COMPONENT(Antialiasing)
  public:
    AAMode mode = AAMode::FXAA3Console;

    // Selector 1 to 7 in the order FXAA3Console, FXAA2, FXAA1PresetA, FXAA1PresetB, NFAA, SSAA,
    // DLAA; any other number selects FXAA3Console.
    void SWITCH(int i);
};

}  // namespace vz

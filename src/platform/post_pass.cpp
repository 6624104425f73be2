/*
 * Registers two pass components by name and turns a numeric selector into a mode.
 */
#include "platform/post_pass.h"

namespace vz {

VZ_REGISTER(FXAA, "FXAA", )
VZ_REGISTER(Antialiasing, "Antialiasing", VZ_FIELDS(t, mode))

void Antialiasing::SWITCH(int i) {
    // The enum starts with FXAA2, so casting i - 1 would swap the first two modes.
    static constexpr std::array<AAMode, 7> bySelector{
        AAMode::FXAA3Console, AAMode::FXAA2, AAMode::FXAA1PresetA, AAMode::FXAA1PresetB,
        AAMode::NFAA,         AAMode::SSAA,  AAMode::DLAA};
    mode = (i >= 1 && i <= 7) ? bySelector[size_t(i - 1)] : AAMode::FXAA3Console;
}

}  // namespace vz

#pragma once
// The two sensor visualisations: the millimetre-wave radar effect (the systems of P) and the
// ultrasonic-sensor effect (sonic). Playing starts emission, child systems included; stopping
// lets the particles already out finish their lifetime.
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace vz {
class ParticleSystem;
}

class LeidaParticle : public vz::Component {
    VZ_COMPONENT(LeidaParticle)
  public:
    // b: play every system of P, else stop every one, in order; an empty slot stops it there.
    void SetParticleState(bool b);
    void SetSonicState(bool b);

    std::vector<vz::Ref<vz::ParticleSystem>> P;
    vz::Ref<vz::ParticleSystem> sonic;
};

/*
 * Starts and stops the two sensor effects through one shared helper, so a system is told to play
 * or stop on every call, without checking its current state.
 */
#include "controls/LeidaParticle.h"

#include "platform/particles.h"

VZ_REGISTER(LeidaParticle, "LeidaParticle", VZ_FIELDS(t, P, sonic))

namespace {

void setPlaying(vz::ParticleSystem& system, bool b) {
    if (b)
        system.play();
    else
        system.stop();
}

}  // namespace

void LeidaParticle::SetParticleState(bool b) {
    for (const vz::Ref<vz::ParticleSystem>& system : P) setPlaying(*system, b);
}

void LeidaParticle::SetSonicState(bool b) {
    setPlaying(*sonic, b);
}

#pragma once
// The second-generation lamp controller: switches lamp groups on and off and runs their blinking.
// A lamp is on while its object is active. The host addresses its commands to the controller's
// own object. A blinking group's sequence reads its flag at the start of every cycle, so a "0"
// only clears the flag and the sequence runs out by itself.
#include <cstdint>
#include <string>
#include <vector>

#include "base/CarBase.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace Vz::vzapp {

class VZAPP_CarLight : public CarBase {
    VZ_COMPONENT(VZAPP_CarLight)
  public:
    using Lamps = std::vector<vz::Ref<vz::Object>>;

    enum class ChargingState : int32_t { Charge = 0, Charging = 1, DisCharge = 2, DisCharging = 3 };

    Lamps DippedLights;
    Lamps lightFront_Far;
    Lamps turnLight_F;
    Lamps turnLight_B;
    Lamps GrilleLights_F;
    Lamps SBL;
    Lamps RearPositionLight;
    Lamps HighBrakeLight;
    Lamps Brake_lights_B;
    Lamps Reversing_lights;
    Lamps Fog_lights;
    Lamps licenseLight;
    Lamps ADAS_lights;
    Lamps WelcomeLight;
    Lamps SideTurnSignalsLight;
    Lamps HazardWarningFlash;
    Lamps ChargingPortLight;  // only the first lamp is used
    Lamps SidePositionLight;
    Lamps HALO_lights;
    // Shared by every door-handle lamp mesh.
    vz::Ref<vz::Material> HandleLight;

    // Plain on/off groups: "0" or "1".
    void OnDippedLights(const std::string& state);
    void OnlightFront_Far(const std::string& state);
    void OnGrilleLights_F(const std::string& state);
    void OnSBL(const std::string& state);
    void OnRearPositionLight(const std::string& state);
    void OnHighBrakeLight(const std::string& state);
    void OnBrake_lights_B(const std::string& state);
    void OnReversing_lights(const std::string& state);
    void OnFog_lights(const std::string& state);
    void OnlicenseLight(const std::string& state);
    void OnADAS_lights(const std::string& state);
    void OnWelcomeLight(const std::string& state);

    // Flash groups: "1" stops every sequence of this controller and starts the group's
    // blinking; "0" lets it run out.
    void OnturnLight_F(const std::string& state);
    void OnturnLight_B(const std::string& state);
    void OnSideTurnSignalsLight(const std::string& state);
    void OnHazardWarningFlash(const std::string& state);

    // Side position lamps: blinking, or steadily lit beside lit halo lamps.
    void OnSidePositionLight(const std::string& state);
    // Any text but "1" counts as off for the side position lamps' mode.
    void OnHALO_lights(const std::string& state);

    void OnExteriorDoorHandleLight(const std::string& state);
    void SetHandleLight(bool b);

    // A decimal ChargingState.
    void OnChargingPortLight(const std::string& state);
    void SetChargingPortLight(ChargingState state);

    void ObjectsSetActive(const Lamps& obj, const std::string& state);
    // Rear, then front turn-signal lamps off; no sequence stops and no flag changes.
    void StopFlash();

    vz::Routine DoubleFlashOnturnLight_F(Lamps obj);
    vz::Routine DoubleFlashOnturnLight_B(Lamps obj);
    vz::Routine DoubleFlashOnSideTurnSignalsLight(Lamps obj);
    vz::Routine DoubleFlashOnHazardWarningFlash(Lamps obj);
    vz::Routine DoubleFlashOnSidePositionLight(Lamps obj, std::string state);
    vz::Routine BreathChargingLight();

  private:
    // The sequence is made before it is known to be needed; an unstarted one costs nothing.
    void flashCommand(const std::string& state, bool& flag, vz::Routine sequence);
    vz::Routine flash(Lamps obj, const bool& flag);
    void setHandleColor(vz::Color color);

    bool OnturnLight_F_S = false;
    bool OnturnLight_B_S = false;
    bool OnSideTurnSignalsLight_S = false;
    bool HazardWarningFlash_S = false;
    // One request for every controller, kept across scene loads.
    static inline bool SidePositionLight_S = false;
    bool haloSin = false;  // the halo lamps were last commanded on
};

}  // namespace Vz::vzapp

// The first-generation surface's dimension-line text size and sensor effect commands.
#include "controls/LeidaParticle.h"
#include "controls/LineControl.h"
#include "host/APIControl.h"
#include "platform/parse.h"

// Called from the registration of APIControl, so the sensor fields and operations are listed
// beside their code; a new sensor command is added here.
void APIControl::describeSensors(vz::TypeBuilder<APIControl>& t) {
    VZ_FIELDS(t, line, radar);
    VZ_OPS(t, SetTextSize, SetMillimeter, SetUltrasonic);
}

void APIControl::SetTextSize(const std::string& size) {
    const float i = vz::parseFloat(size);
    line->SetText(i);
}

// The comparison is exact, so "true" or "1 " stops the effect.
void APIControl::SetMillimeter(const std::string& state) {
    radar->SetParticleState(state == "1");
}

void APIControl::SetUltrasonic(const std::string& state) {
    radar->SetSonicState(state == "1");
}

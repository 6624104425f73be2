// The ambient light commands of the first-generation surface.
#include "appearance/Ambientlight.h"
#include "host/APIControl.h"
#include "platform/parse.h"

void APIControl::SetAmbientPow(const std::string& str) {
    ALC->SetMatpow(vz::parseFloat(str));
}

void APIControl::SetAmbientColor(const std::string& str) {
    ALC->SetMatColor(vz::split(str, ","));
}

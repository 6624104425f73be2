/*
 * Pushes an ambient strength or a scaled colour into the materials in mats.
 */
#include "appearance/Ambientlight.h"

#include <string>

#include "platform/abort.h"
#include "platform/parse.h"

VZ_REGISTER(Ambientlight, "Ambientlight", VZ_FIELDS(t, mats))

void Ambientlight::SetMatpow(float i) {
    for (auto& mat : mats) mat->setFloat("_Ambientpow", i);
}

// Fewer than three pieces throws before factor or a material changes; pieces past the third are
// ignored.
void Ambientlight::SetMatColor(const std::vector<std::string>& i) {
    if (i.size() < 3)
        throw vz::ParseError("a colour is red, green and blue; got " + std::to_string(i.size()) +
                             (i.size() == 1 ? " piece" : " pieces"));
    const int32_t r = vz::parseInt(i[0]);
    const int32_t g = vz::parseInt(i[1]);
    const int32_t b = vz::parseInt(i[2]);
    factor = 4;
    // With factor just set to 4, a red piece of 10 becomes 40 * temp; alpha stays 1.
    const vz::Color colour{factor * float(r) * temp, factor * float(g) * temp,
                           factor * float(b) * temp, 1};
    for (auto& mat : mats) mat->setColor("_Ambientlaightcolor", colour);
}

/*
 * Registers the component as "Light" with its seven listed fields.
 */
#include "platform/light.h"

namespace vz {

VZ_REGISTER(Light, "Light",
            VZ_FIELDS(t, type, color, intensity, range, innerConeAngle, outerConeAngle,
                      castShadows))

}  // namespace vz

#include "platform/ui.h"

namespace vz {

VZ_REGISTER(Text, "Text", t.field("text", &Text::text).field("color", &Text::color))

}  // namespace vz

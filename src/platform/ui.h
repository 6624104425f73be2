#pragma once
// On-screen interface elements.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

// A text element.
class Text : public Component {
    VZ_COMPONENT(Text)
  public:
    std::string text;
    Color color = Color::white();
};

}  // namespace vz

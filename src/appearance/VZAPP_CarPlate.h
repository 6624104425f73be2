#pragma once
// The licence plates: an eight-character number printed on every plate face, or the plates
// hidden. Characters are counted in UTF-16 code units, as the host's strings count them.
#include <string>
#include <vector>

#include "appearance/VZCarPlate.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace Vz::vzapp {

class VZAPP_CarPlate : public vz::Component {
    VZ_COMPONENT(VZAPP_CarPlate)
  public:
    static constexpr size_t kPlateLength = 8;

    std::vector<vz::Ref<vz::Object>> plates;
    std::vector<vz::Ref<VZCarPlate>> plateTexts;

    // Shows the plates with the number split as printed; hides them, the texts left as they
    // were, for a number of another length or one whose printed parts would cut a character.
    void updatePlate(const std::string& plateValue);

  private:
    void showPlates(bool show);
};

}  // namespace Vz::vzapp

#include "platform/tween.h"

namespace vz {

void Tweens::advance(float, float) {}
void Tweens::onObjectDestroyed(const Object&) {}

}  // namespace vz

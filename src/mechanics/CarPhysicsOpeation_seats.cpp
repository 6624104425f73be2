// The folding rear seat and the front seats laid down into a bed.
#include "mechanics/CarPhysicsOpeation.h"
#include "platform/engine.h"

namespace {

constexpr float kRearSeatTime = 4;
constexpr float kFrontStepTime = 4;   // each appended part of the front-seat sequence
constexpr float kBackSeatsTime = 3;   // the second row and the rear seat alongside
constexpr float kLegRestDelay = 8;    // the leg rest's parts unfold after the first three steps
constexpr float kLegRestOutTime = 6;  // and fold back alongside the first step
constexpr float kLegRestInTime = 2;
constexpr float kSeatTravel = 0.27f;  // of the front seat base along x
constexpr float kBackrestDown = -13;
constexpr float kLegRestDown = 90;
constexpr float kLegRestPartsDown = 50;
constexpr float kBackSeatsDown = 20;

vz::Vec3 aboutZ(float degrees) {
    return {0, 0, degrees};
}

}  // namespace

void CarPhysicsOpeation::DoRearSeats() {
    engine().tweens().rotate(*rearSeat, isDown ? vz::Vec3::zero() : rearSeatRotate, kRearSeatTime);
    isDown = !isDown;
}

void CarPhysicsOpeation::DoFrontSeats() {
    if (isSeatDown)
        raiseFrontSeats();
    else
        layFrontSeatsDown();
    isSeatDown = !isSeatDown;
}

// The seat base's world x read now becomes its local x target: the scene places the seats so
// that the two agree.
void CarPhysicsOpeation::layFrontSeatsDown() {
    vz::Tweens& tweens = engine().tweens();
    const float x = FrontSeats->position().x;
    vz::Sequence sequence = tweens.sequence();
    sequence.append(tweens.localMoveAxis(*FrontSeats, 0, x + kSeatTravel, kFrontStepTime))
        .append(tweens.localRotate(*FrontBackrest, aboutZ(kBackrestDown), kFrontStepTime))
        .append(tweens.localRotate(*Footdrag, aboutZ(kLegRestDown), kFrontStepTime))
        .insert(kLegRestDelay,
                tweens.localRotate(*Footdrag_1, aboutZ(kLegRestPartsDown), kLegRestOutTime))
        .insert(kLegRestDelay,
                tweens.localRotate(*Footdrag_2, aboutZ(kLegRestPartsDown), kLegRestOutTime));
    for (const vz::Ref<vz::Object>& seat : BackSeats)
        sequence.insert(0, tweens.localRotate(*seat, aboutZ(kBackSeatsDown), kBackSeatsTime));
    // A folded rear seat leans on with the second row.
    if (isDown)
        sequence.insert(0, tweens.localRotate(*rearSeat, aboutZ(rearSeatRotate.z - kBackSeatsDown),
                                              kBackSeatsTime));
}

void CarPhysicsOpeation::raiseFrontSeats() {
    vz::Tweens& tweens = engine().tweens();
    const float x = FrontSeats->position().x;
    vz::Sequence sequence = tweens.sequence();
    sequence.append(tweens.localRotate(*Footdrag, vz::Vec3::zero(), kFrontStepTime))
        .insert(0, tweens.localRotate(*Footdrag_1, vz::Vec3::zero(), kLegRestInTime))
        .insert(0, tweens.localRotate(*Footdrag_2, vz::Vec3::zero(), kLegRestInTime))
        .append(tweens.localMoveAxis(*FrontSeats, 0, x - kSeatTravel, kFrontStepTime))
        .append(tweens.localRotate(*FrontBackrest, vz::Vec3::zero(), kFrontStepTime));
    for (const vz::Ref<vz::Object>& seat : BackSeats)
        sequence.insert(0, tweens.localRotate(*seat, vz::Vec3::zero(), kBackSeatsTime));
    if (isDown)
        sequence.insert(0, tweens.localRotate(*rearSeat, aboutZ(rearSeatRotate.z), kBackSeatsTime));
}

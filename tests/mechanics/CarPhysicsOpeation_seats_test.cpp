#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mechanics/Gen1CarFixture.h"

namespace {

using ::testing::IsEmpty;
using vztest::expectEuler;
using vztest::signedAngle;

// The seats sit under a parent at x 2: the front seat base starts at local x 0.5, world x 2.5.
class Gen1SeatsTest : public vztest::Gen1CarTest {
  protected:
    float seatX() const { return frontSeats->localPosition().x; }
    float zOf(const vz::Object* o) const { return signedAngle(o->localEulerAngles().z); }
    void expectWorldEuler(const vz::Object& o, vz::Vec3 expected) {
        const vz::Vec3 e = o.eulerAngles();
        vztest::expectNear({signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)}, expected, 0.01f);
    }
};

TEST_F(Gen1SeatsTest, RearSeatFoldsToItsWorldRotationAndBackInFourSeconds) {
    seatsParent->setLocalEulerAngles({0, 0, 15});  // world turns differ from local ones
    cpo.DoRearSeats();
    EXPECT_TRUE(cpo.isDown);
    run(4);
    expectWorldEuler(*rearSeat, {0, 0, 60});
    cpo.DoRearSeats();
    EXPECT_FALSE(cpo.isDown);
    run(4);
    expectWorldEuler(*rearSeat, {0, 0, 0});
}

// Appended parts run one after another, inserted parts at their time alongside.
TEST_F(Gen1SeatsTest, LayingDownRunsTheSequenceAtItsTimes) {
    cpo.DoFrontSeats();
    EXPECT_TRUE(cpo.isSeatDown);
    run(3);
    for (vz::Object* s : backSeats) EXPECT_NEAR(zOf(s), 20, 0.01f);
    EXPECT_NEAR(zOf(rearSeat), 0, 0.01f);  // not folded: left alone
    run(1);
    // The world x read by the command becomes the local target: 2.5 + 0.27.
    EXPECT_NEAR(seatX(), 2.77f, 1e-4f);
    EXPECT_NEAR(zOf(backrest), 0, 0.01f);
    run(4);
    EXPECT_NEAR(zOf(backrest), -13, 0.01f);
    EXPECT_NEAR(zOf(legRest), 0, 0.01f);
    EXPECT_NEAR(zOf(legRest1), 0, 0.01f);
    run(4);
    EXPECT_NEAR(zOf(legRest), 90, 0.01f);
    EXPECT_GT(zOf(legRest1), 0);
    EXPECT_LT(zOf(legRest1), 50);
    run(2);
    EXPECT_NEAR(zOf(legRest1), 50, 0.01f);
    EXPECT_NEAR(zOf(legRest2), 50, 0.01f);
    EXPECT_THAT(newErrors(), IsEmpty());
}

TEST_F(Gen1SeatsTest, RestoringFoldsTheLegRestFirstAndMovesByTheWorldXAtThatTime) {
    cpo.DoFrontSeats();
    run(14);
    cpo.DoFrontSeats();
    EXPECT_FALSE(cpo.isSeatDown);
    run(2);
    EXPECT_NEAR(zOf(legRest1), 0, 0.01f);
    EXPECT_NEAR(zOf(legRest2), 0, 0.01f);
    run(1);
    for (vz::Object* s : backSeats) EXPECT_NEAR(zOf(s), 0, 0.01f);
    run(1);
    EXPECT_NEAR(zOf(legRest), 0, 0.01f);
    EXPECT_NEAR(seatX(), 2.77f, 1e-4f);
    run(4);
    // World x 4.77 at the command, less 0.27: under an offset parent it does not come home.
    EXPECT_NEAR(seatX(), 4.5f, 1e-4f);
    EXPECT_NEAR(zOf(backrest), -13, 0.01f);
    run(4);
    EXPECT_NEAR(zOf(backrest), 0, 0.01f);
}

TEST_F(Gen1SeatsTest, UnderAParentAtTheOriginTheSeatComesHome) {
    seatsParent->setLocalPosition({0, 0, 0});
    cpo.DoFrontSeats();
    run(14);
    EXPECT_NEAR(seatX(), 0.77f, 1e-4f);
    cpo.DoFrontSeats();
    run(12);
    EXPECT_NEAR(seatX(), 0.5f, 1e-4f);
}

TEST_F(Gen1SeatsTest, AFoldedRearSeatLeansWithTheSecondRowAndStaysFolded) {
    cpo.DoRearSeats();
    run(4);
    cpo.DoFrontSeats();
    run(3);
    EXPECT_NEAR(zOf(rearSeat), 40, 0.01f);
    run(11);
    cpo.DoFrontSeats();
    run(3);
    EXPECT_NEAR(zOf(rearSeat), 60, 0.01f);
    EXPECT_TRUE(cpo.isDown);
}

TEST_F(Gen1SeatsTest, AMissingPartStopsTheSequenceWithTheStateUnchanged) {
    cpo.Footdrag_2 = nullptr;
    EXPECT_FALSE(engine().guard("seats", [&] { cpo.DoFrontSeats(); }));
    EXPECT_FALSE(cpo.isSeatDown);
    cpo.rearSeat = nullptr;
    EXPECT_FALSE(engine().guard("seats", [&] { cpo.DoRearSeats(); }));
    EXPECT_FALSE(cpo.isDown);
}

}  // namespace

/*
 * Steps particle systems through simulated frames and checks how many particles live, where they
 * are and how they look. Frame length, rate and lifetime are chosen so that the expected counts
 * can be worked out by hand. A system starts with play, or by itself on its first step, and after
 * stop it still counts as playing until its last particle has died.
 */
#include "platform/particles.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/time.h"
#include "support/core_fixture.h"

namespace {

using vz::ParticleSystem;
using vz::Vec3;

class ParticlesTest : public vztest::CoreTest {
  protected:
    // Four particles a second (one a frame of kFrame), each living one second; not playing
    // until told.
    static constexpr float kFrame = 0.25f;
    // Switching playOnAwake off after addComponent is still in time, because a system starts
    // itself on a step and not while it is being added.
    ParticleSystem& system(std::string name = "Fx", vz::Object* parent = nullptr) {
        auto& s = make(std::move(name), parent).addComponent<ParticleSystem>();
        s.playOnAwake = false;
        s.emissionRate = 4;
        s.startLifetime = 1;
        return s;
    }
    // Goes through worldPosition so that systems simulated in local and in world space can be
    // compared, and returns copies that stay put while the system runs on.
    static std::vector<Vec3> positions(const ParticleSystem& s) {
        std::vector<Vec3> out;
        for (const auto& p : s.particles()) out.push_back(s.worldPosition(p));
        return out;
    }
};

TEST_F(ParticlesTest, StopEndsEmissionAndEmittedParticlesFinishTheirLifetime) {
    ParticleSystem& fx = system();
    steps(3, 0.1f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0u);

    fx.play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(fx.isEmitting());
    // One particle appears in each of the four frames, and the first is not yet a full second old.
    steps(4, kFrame);
    EXPECT_EQ(fx.particleCount(), 4u);

    fx.stop();
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());
    steps(1, kFrame);  // the oldest has lived its second
    EXPECT_EQ(fx.particleCount(), 3u);
    // The three left were emitted a frame apart, so they die one per frame, and isPlaying turns
    // false with the last.
    steps(3, kFrame);
    EXPECT_EQ(fx.particleCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticlesTest, ChildSystemsPlayAndStopWithTheirParentButNotTheOtherWayRound) {
    ParticleSystem& parent = system("Radar");
    ParticleSystem& child = system("Ring", &parent.object());
    // The grandchild hangs under an object that has no system of its own and is inactive; play and
    // stop must reach through it all the same.
    ParticleSystem& grandchild = system("Glow", &make("Inactive", &child.object()));
    grandchild.object().parent()->setActive(false);

    child.play();
    EXPECT_FALSE(parent.isEmitting());
    // Stopped again so that the child emitting further down can only come from the parent's play.
    child.stop();

    parent.play();
    EXPECT_TRUE(child.isEmitting());
    EXPECT_TRUE(grandchild.isEmitting());
    parent.stop();
    EXPECT_FALSE(child.isEmitting());
    EXPECT_FALSE(grandchild.isEmitting());

    parent.play(false);
    EXPECT_TRUE(parent.isEmitting());
    EXPECT_FALSE(child.isEmitting());
}

TEST_F(ParticlesTest, TheSameSeedRepeatsARunAndAnotherSeedDoesNot) {
    ParticleSystem& a = system("A");
    ParticleSystem& b = system("B");
    ParticleSystem& c = system("C");
    // A and B keep the same default seed; the sphere shape makes the emitted positions depend on
    // it.
    for (ParticleSystem* s : {&a, &b, &c}) s->shape = vz::ParticleShape::Sphere;
    c.seed = 7;
    a.play(), b.play(), c.play();
    steps(3, kFrame);
    const std::vector<Vec3> first = positions(a);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(positions(b), first);
    EXPECT_NE(positions(c), first);

    // Once quiet, playing again repeats the first run exactly.
    a.stop();
    steps(4, kFrame);
    // The rerun counts only from a system that has gone quiet: three particles with a life of one
    // second are gone after four frames.
    ASSERT_FALSE(a.isPlaying());
    a.play();
    steps(3, kFrame);
    EXPECT_EQ(positions(a), first);
}

TEST_F(ParticlesTest, EmissionFollowsCyclesBurstsAndTheCap) {
    // Four frames make one second, or two cycles of 0.5 s. The one-shot emits 4 * 0.5 = 2. The
    // loop bursts 3 at 0 s, 0.5 s and 1 s and adds 4 by rate, which makes 13.
    struct Case {
        const char* what;
        bool looping;
        int burst;
        int maxParticles;
        size_t afterOneSecond;
        bool emittingAfter;
    };
    const Case cases[] = {
        {"a one-shot ends with its duration", false, 0, 1000, 2, false},
        {"a loop bursts as each cycle begins", true, 3, 1000, 3 + 4 + 3 + 3, true},
        {"the cap holds the count", true, 3, 4, 4, true},
        {"a negative cap keeps nothing", true, 3, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem& fx = system(c.what);
        fx.looping = c.looping;
        fx.burstCount = c.burst;
        fx.maxParticles = c.maxParticles;
        fx.duration = 0.5f;
        // Longer than the run, so no particle dies and the count is everything emitted.
        fx.startLifetime = 10;
        fx.play();
        steps(4, kFrame);
        EXPECT_EQ(fx.particleCount(), c.afterOneSecond);
        // Reaching the cap holds particles back but does not end emission.
        EXPECT_EQ(fx.isEmitting(), c.emittingAfter);
        // All cases share one scene, so each system is silenced before the next is made.
        fx.stop(), fx.object().setActive(false);
    }
}

// Scene values past the float range read as infinity; nothing overflows.
TEST_F(ParticlesTest, AnEndlessRateFillsTheSystemAndNoMore) {
    ParticleSystem& fx = system();
    set(fx, "emissionRate", 1e300);
    // Only this cap bounds an infinite rate.
    fx.maxParticles = 50;
    fx.play();
    steps(3, kFrame);
    EXPECT_EQ(fx.particleCount(), 50u);
    EXPECT_TRUE(fx.isEmitting());
}

TEST_F(ParticlesTest, LocalParticlesMoveWithTheirObjectAndWorldParticlesStayBehind) {
    ParticleSystem& local = system("Local");
    ParticleSystem& world = system("World");
    world.simulationSpace = vz::ParticleSpace::World;
    for (ParticleSystem* s : {&local, &world}) {
        // With no speed and no radius the particle sits exactly where it was emitted. No step is
        // taken here: the burst already comes out in play, before the object moves to x = 5.
        s->startSpeed = 0;
        s->radius = 0;
        s->burstCount = 1;
        s->emissionRate = 0;
        s->play();
        s->object().setLocalPosition({5, 0, 0});
    }
    EXPECT_EQ(positions(local), (std::vector<Vec3>{{5, 0, 0}}));
    EXPECT_EQ(positions(world), (std::vector<Vec3>{{0, 0, 0}}));
}

TEST_F(ParticlesTest, ParticlesMoveFadeAndGrowOverTheirLifeOnGameTime) {
    ParticleSystem& fx = system();
    fx.emissionRate = 0;
    fx.burstCount = 1;
    fx.shape = vz::ParticleShape::Edge;
    fx.radius = 0;
    fx.startSpeed = 2;
    fx.startSize = 0.5f;
    fx.endSize = 3;
    fx.startColor = {1, 0.5f, 0, 1};
    fx.endColor = {1, 1, 1, 0};
    fx.play();
    // Half of the one-second life: at speed 2 the particle is 1 along Z. endSize is a factor on
    // the start size, going from 1 to 3 and so 2 here. endColor likewise multiplies the start
    // colour, which leaves red and green alone and halves alpha.
    steps(2, kFrame);
    const ParticleSystem::Particle& p = fx.particles().at(0);
    EXPECT_EQ(fx.worldPosition(p), (Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(fx.sizeOf(p), 0.5f * 2);
    EXPECT_EQ(fx.colorOf(p), (vz::Color{1, 0.5f, 0, 0.5f}));

    // Frames go on but game time stands still, so the particle must not move.
    engine().time().timeScale = 0;
    steps(20, kFrame);
    EXPECT_EQ(fx.worldPosition(fx.particles().at(0)), (Vec3{0, 0, 1}));
}

TEST_F(ParticlesTest, ConeParticlesStayWithinTheirSpread) {
    ParticleSystem& fx = system();
    fx.angle = 30;
    fx.radius = 0.5f;
    fx.emissionRate = 400;
    fx.play();
    steps(1, kFrame);
    // 400 a second over 0.25 s. The new particles have not moved yet, so their z is still about 0.
    ASSERT_EQ(fx.particleCount(), 100u);
    for (const auto& p : fx.particles()) {
        EXPECT_LE((Vec3{p.position.x, p.position.y, 0}).magnitude(), 0.5f + 1e-5f);
        EXPECT_NEAR(p.position.z, 0, 1e-6f);
        // A unit vector at most 30 degrees off the Z axis has a z of at least cos 30, about 0.866.
        EXPECT_GE(p.velocity.normalized().z, std::cos(30 * vz::kDeg2Rad) - 1e-5f);
    }
}

TEST_F(ParticlesTest, PlaysOnAwakeAndTakesItsFieldsFromTheScene) {
    auto& fx = make("Fx").addComponent<ParticleSystem>();
    set(fx, "shape", "Sphere");
    set(fx, "blendMode", "Additive");
    set(fx, "simulationSpace", "World");
    set(fx, "startColor", vz::Value::Array{0, 1, 0, 0.5});
    // An unknown name throws and leaves the Sphere set before it in place.
    EXPECT_THROW(set(fx, "shape", "Donut"), vz::FieldError);
    EXPECT_EQ(fx.shape, vz::ParticleShape::Sphere);
    EXPECT_EQ(fx.blendMode, vz::ParticleBlend::Additive);
    EXPECT_EQ(fx.simulationSpace, vz::ParticleSpace::World);
    EXPECT_FALSE(fx.isPlaying());
    steps(1, kFrame);
    EXPECT_TRUE(fx.isEmitting());

    viewer.send("Fx", "Stop");
    steps(1, kFrame);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(errors().empty());
}

}  // namespace

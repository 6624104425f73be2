// Random host traffic against a small scene: the viewer must never crash, keep stepping, and
// answer a well-formed command at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/CarBase.h"
#include "base/VZNativeCaller.h"
#include "platform/engine.h"
#include "platform/parse.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/core_fixture.h"

namespace {

// Every operation parses its text the way the viewer's command surfaces do, and reaches for
// references that may be unset or destroyed, indices that may be out of range, routines and
// delayed actions.
class FuzzTarget : public CarBase {
    VZ_COMPONENT(FuzzTarget)
  public:
    // Only indices 0 to 3 exist. Int, List and the delayed routine go through vz::checked, so the
    // out-of-range numbers from Traffic are caught there instead of writing past the vector.
    std::vector<int> slots = {0, 0, 0, 0};
    // Both targets on "Api" point at the same root "Part", so a Kill sent to one of them takes the
    // object away from the other as well.
    vz::Ref<vz::Object> part;
    vz::Ref<vz::Object> blueprint;
    std::vector<vz::Ref<vz::Object>> spawned;
    vz::Color tint;
    // Static, so the test can read it without holding a component, and shared by every target: it
    // shows the last text received, not how many targets received it.
    static inline std::string lastSanity;

    void Int(const std::string& t) { vz::checked(slots, vz::parseInt(t)) = 1; }
    void Float(const std::string& t) { part->setLocalPosition({vz::parseFloat(t), 0, 0}); }
    // Only the lowest byte counts: "ff" gives 255 / 255 = 1.
    void Hex(const std::string& t) { tint.r = float(vz::parseHex(t) & 0xff) / 255; }
    // Slots are raised piece by piece, so the pieces ahead of a bad one keep their effect: "1,5_2"
    // raises slot 1 before index 5 is refused.
    void List(const std::string& t) {
        for (const std::string& piece : vz::split(t, ",_"))
            ++vz::checked(slots, vz::parseInt(piece));
    }
    void Toggle() { part->setActive(!part->activeSelf()); }
    void Wait(const std::string& t) { StartRoutine(waitThenMove(vz::parseFloat(t))); }
    void Dely(const std::string& t) {
        float seconds = vz::parseFloat(t);
        // The seconds are captured by value, but the part is looked up when the action runs, so a
        // Kill or Heal in between decides what it finds.
        DelyCall(
            seconds,
            [this, seconds] {
                part->setLocalPosition({seconds, 1, 0});
            },
            false);
    }
    void Spawn() {
        // Caps the copies, so long traffic cannot grow the scene without limit. The ninth Spawn
        // destroys the oldest copy, leaving seven entries, and then adds its own as the eighth.
        if (spawned.size() >= 8) {
            if (spawned.front()) engine().destroy(*spawned.front());
            spawned.erase(spawned.begin());
        }
        spawned.emplace_back(engine().instantiate(*blueprint, &object()));
    }
    void Kill() { engine().destroy(*part); }
    // Acts only on an unset or destroyed reference. The replacement is a bare object without a
    // FuzzTarget, and each target that lost its part makes its own.
    void Heal() {
        if (!part) part = &object().scene().createObject("Part");
    }
    void Error(const std::string& t) { LogError(t); }
    void Send(const std::string& t) { VZNativeCaller::CallNative(t); }
    // Missing from Traffic's known operations, so the closing check does not compete with random
    // traffic. The native message is sent once per target, which lets the test count the
    // receivers.
    void Sanity(const std::string& t) {
        lastSanity = t;
        VZNativeCaller::CallNative("sane:" + t);
    }

  private:
    vz::Routine waitThenMove(float seconds) {
        co_await vz::WaitForSeconds{seconds};
        part->setLocalPosition({0, seconds, 0});
        // Clamping before the cast keeps huge floats convertible to an integer: 1e30 becomes 9.
        // The limits lie outside the four slots on purpose of range, so -1 and 4 to 9 still
        // exercise the bad-index path, while 2.7 raises slot 2.
        ++vz::checked(slots, static_cast<long long>(std::clamp(seconds, -1.0f, 9.0f)));
    }
};

VZ_REGISTER(FuzzTarget, "CoreTestFuzzTarget", CarBase::describe(t); VZ_FIELDS(t, part);
            VZ_FIELDS(t, blueprint); VZ_OPS(t, Int); VZ_OPS(t, Float); VZ_OPS(t, Hex);
            VZ_OPS(t, List); VZ_OPS(t, Toggle); VZ_OPS(t, Wait); VZ_OPS(t, Dely); VZ_OPS(t, Spawn);
            VZ_OPS(t, Kill); VZ_OPS(t, Heal); VZ_OPS(t, Error); VZ_OPS(t, Send); VZ_OPS(t, Sanity))

class Traffic {
  public:
    explicit Traffic(unsigned seed) : rng_(seed) {
        // One MiB of "1,1,1,...": List splits it into 524288 pieces that all name slot 1.
        std::string digits(1 << 20, '1');
        for (size_t i = 1; i < digits.size(); i += 2) digits[i] = ',';
        huge_ = {digits, std::string(1 << 20, '7'), bytes(1 << 20)};
    }

    // The last two names differ from "Api" only in case or by a trailing space, which probes how
    // exactly names are matched.
    std::string object() {
        static const char* const known[] = {"Api",    "Part",  "Blueprint", "Templates",
                                            "Canvas", "Error", "api",       "Api "};
        return pick(known);
    }
    std::string operation() {
        static const char* const known[] = {"Int",   "Float", "Hex",   "List", "Toggle",
                                            "Wait",  "Dely",  "Spawn", "Kill", "Heal",
                                            "Error", "Send",  "int",   "Int ", "setActive"};
        return pick(known);
    }
    // Cases 0 to 7 come up once in twelve each; the remaining four values fall to short random
    // bytes.
    std::string text() {
        switch (below(12)) {
            case 0:
                return "";
            case 1:
                // The cast comes before the subtraction because below() is unsigned and 0 - 4
                // would wrap. The range is -4 to 7, so four of the twelve values are valid slots.
                return std::to_string(int(below(12)) - 4);
            case 2:
                return std::to_string(int(below(2000)) - 1000) + "." + std::to_string(below(100));
            case 3:
                // Exponents run from -45 to 44, past what a float can hold at both ends.
                return std::to_string(below(100)) + "e" + std::to_string(int(below(90)) - 45);
            case 4: {
                static const char* const hex[] = {"ff", "FFFFFFFF", "0x10", "123456789", " 7f "};
                return hex[below(5)];
            }
            case 5:
                return std::to_string(below(6)) + "," + std::to_string(below(6)) + "_" +
                       std::to_string(below(6));
            case 6:
                return " ";
            case 7:
                // A huge text comes up about once in 12 * 500 = 6000 texts, some 17 times in the
                // whole run, which keeps the test affordable.
                return below(500) == 0 ? huge_[below(3)] : bytes(below(40));
            default:
                return bytes(below(8));
        }
    }
    float dt() {
        static const float steps[] = {0, 1.0f / 60, 0.1f, 0.5f};
        return steps[below(4)];
    }
    // Yields 0 to n - 1. n must be at least 1, since 0 - 1 wraps to the largest unsigned value.
    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

  private:
    // A known name most of the time, otherwise random bytes.
    template <size_t N>
    std::string pick(const char* const (&known)[N]) {
        // Three picks in four are known names. The random ones are 0 to 11 bytes long, so an empty
        // name occurs too.
        return below(4) ? std::string(known[below(N)]) : bytes(below(12));
    }
    std::string bytes(size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(below(256));
        return s;
    }

    std::mt19937 rng_;
    std::vector<std::string> huge_;
};

TEST(Fuzz, RandomCommandsNeverBreakTheViewer) {
    vz::RecordingHostBridge bridge;
    vz::Viewer viewer(&bridge);
    vz::Engine& engine = viewer.engine();
    vz::Scene& scene = engine.createScene("Fuzz");
    vztest::PathContext context(scene);
    auto set = [&](vz::Component& c, const char* field, const vz::Value& v) {
        c.typeInfo().field(field)->set(c, v, context);
    };

    engine.build([&] {
        vz::Object& canvas = scene.createObject("Canvas");
        scene.createObject("Error", &canvas).addComponent<vz::Text>();
        vz::Object& templates = scene.createObject("Templates");
        templates.setActive(false);
        vz::Object& blueprint = scene.createObject("Blueprint", &templates);
        scene.createObject("Part", &blueprint);
        set(blueprint.addComponent<FuzzTarget>(), "part",
            vztest::nodeRef("Templates/Blueprint/Part"));

        vz::Object& api = scene.createObject("Api");
        scene.createObject("Part").addComponent<FuzzTarget>();
        for (int i = 0; i < 2; ++i) {
            auto& target = api.addComponent<FuzzTarget>();
            set(target, "part", vztest::nodeRef("Part"));
            set(target, "blueprint", vztest::nodeRef("Templates/Blueprint"));
            set(target, "error", vztest::nodeRef("Canvas/Error"));
        }
        scene.createObject("Api").addComponent<FuzzTarget>();  // a twin without references
    });

    // The fixed seed makes a failing run repeatable with the same standard library.
    Traffic traffic(20240611);
    constexpr int kCommands = 100000;
    for (int i = 0; i < kCommands; ++i) {
        viewer.send(traffic.object(), traffic.operation(), traffic.text());
        if (i % 100 == 99) {
            // Scales of 0, 1 and 2 let waits and delayed actions also meet stopped and doubled
            // time.
            if (traffic.below(20) == 0) engine.time().timeScale = float(traffic.below(3));
            viewer.step(traffic.dt());
            bridge.calls.clear();
        }
    }
    size_t errorsLogged =
        std::count_if(viewer.logLines().begin(), viewer.logLines().end(),
                      [](const vz::LogLine& l) { return l.level == vz::LogLevel::Error; });
    // Guards against a run that passes because nothing was reached: more than 25000 error lines
    // must have been written.
    EXPECT_GT(errorsLogged, size_t{kCommands / 4});

    // The traffic may have left time stopped, so the scale is restored before one second of
    // ordinary frames.
    engine.time().timeScale = 1;
    for (int i = 0; i < 10; ++i) viewer.step(0.1f);
    bridge.calls.clear();
    viewer.send("Api", "Sanity", "42");
    viewer.step(0.1f);
    EXPECT_EQ(FuzzTarget::lastSanity, "42");
    // Two targets on one "Api", one on its twin.
    EXPECT_EQ(bridge.messages(), std::vector<std::string>(3, "sane:42"));
    // 100000 / 100 = 1000 steps in the loop, ten after it and one for Sanity. Steps of zero length
    // count as frames too.
    EXPECT_EQ(engine.time().frameCount, kCommands / 100 + 11);
}

}  // namespace

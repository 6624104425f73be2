// The scenes' indexes of tags and component types give what a walk of the scenes gives: the
// first object active in the hierarchy, in scene order, over any sequence of hierarchy changes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "support/core_fixture.h"

namespace {

class Wheel : public vz::Component {
    VZ_COMPONENT(Wheel)
};
// Found by a lookup of its base type as well.
class SpareWheel : public Wheel {
    VZ_COMPONENT(SpareWheel)
};
class Lamp : public vz::Component {
    VZ_COMPONENT(Lamp)
};

VZ_REGISTER(Wheel, "IndexTestWheel", (void)t)
VZ_REGISTER(SpareWheel, "IndexTestSpareWheel", (void)t)
VZ_REGISTER(Lamp, "IndexTestLamp", (void)t)

const char* const kTags[] = {"", "Grip", "Handle"};
const char* const kNames[] = {"A", "B", "C"};

class SceneIndexTest : public vztest::CoreTest {
  protected:
    template <typename T>
    T* walkForType() {
        T* found = nullptr;
        engine().firstActive(
            [&](vz::Object& o) { return (found = o.getComponent<T>()) != nullptr; });
        return found;
    }
    vz::Object* walkForTag(const std::string& tag) {
        return engine().firstActive([&](vz::Object& o) { return o.tag() == tag; });
    }
    vz::Object* walkForName(const std::string& name) {
        return engine().firstActive([&](vz::Object& o) { return o.name() == name; });
    }

    // Every lookup through the indexes against the walk; describes the step on a difference.
    void expectSameAsWalk(const std::string& step) {
        SCOPED_TRACE(step);
        for (const char* tag : kTags) EXPECT_EQ(engine().findWithTag(tag), walkForTag(tag)) << tag;
        for (const char* name : kNames) EXPECT_EQ(engine().find(name), walkForName(name)) << name;
        EXPECT_EQ(engine().findObjectOfType<Wheel>(), walkForType<Wheel>());
        EXPECT_EQ(engine().findObjectOfType<SpareWheel>(), walkForType<SpareWheel>());
        EXPECT_EQ(engine().findObjectOfType<Lamp>(), walkForType<Lamp>());
    }

    // Objects of both scenes made so far.
    std::vector<vz::Ref<vz::Object>> objects;
    vz::Scene& second = engine().createScene("Second");
};

TEST_F(SceneIndexTest, LookupsMatchTheWalkOverSeededChanges) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) {
            return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
        };
        auto anyLive = [&]() -> vz::Object* {
            // One going at the end of the frame takes its subtree along: it is left alone.
            std::erase_if(objects, [](const auto& r) { return !r.get() || r->destroying(); });
            return objects.empty() ? nullptr : objects[pick(objects.size())].get();
        };
        for (int i = 0; i < 400; ++i) {
            vz::Object* o = anyLive();
            const size_t what = o ? pick(11) : 0;
            std::string step = "seed " + std::to_string(seed) + " step " + std::to_string(i) +
                               " change " + std::to_string(what);
            switch (what) {
                case 0: {  // a new object, a root of either scene or a child
                    vz::Object* parent = o && pick(3) ? o : nullptr;
                    vz::Scene& in = parent ? parent->scene() : (pick(2) ? scene : second);
                    objects.emplace_back(in.createObject(kNames[pick(3)], parent));
                    break;
                }
                case 1:
                    o->setActive(!o->activeSelf());
                    break;
                case 2:
                    o->setTag(kTags[pick(3)]);
                    break;
                case 3:
                    o->setName(kNames[pick(3)]);
                    break;
                case 4: {  // moved within its scene, under another object or to the roots
                    vz::Object* to = anyLive();
                    if (to && &to->scene() != &o->scene()) to = nullptr;
                    try {
                        o->setParent(pick(4) ? to : nullptr);
                    } catch (const vz::Abort&) {
                        // under its own descendant: refused, nothing changed
                    }
                    break;
                }
                case 5:
                    o->addComponent<Wheel>();
                    break;
                case 6:
                    o->addComponent<SpareWheel>();
                    break;
                case 7:
                    o->addComponent<Lamp>();
                    break;
                case 8:
                    if (!o->components().empty())
                        o->destroyComponent(*o->components()[pick(o->components().size())]);
                    break;
                case 9:
                    if (pick(3) == 0) {
                        engine().destroy(*o);
                    } else {
                        vz::Object& copy = engine().instantiate(*o, o->parent());
                        copy.visitSubtree([&](vz::Object& each) {
                            objects.emplace_back(each);
                            return true;
                        });
                    }
                    break;
                case 10:
                    viewer.step(1 / 60.f);
                    break;  // deferred destroys happen
            }
            expectSameAsWalk(step);
            if (HasFailure()) return;
        }
        for (auto& root : std::vector<vz::Object*>(scene.roots())) engine().destroy(*root);
        for (auto& root : std::vector<vz::Object*>(second.roots())) engine().destroy(*root);
        viewer.step(1 / 60.f);
        objects.clear();
        expectSameAsWalk("seed " + std::to_string(seed) + " emptied");
    }
}

// A closing scene drops its indexes whole; the next scene's objects are found.
TEST_F(SceneIndexTest, ClosedSceneLeavesNothingFound) {
    vz::Object& first = second.createObject("A");
    first.setTag("Grip");
    first.addComponent<Lamp>();
    engine().closeScene(second);
    EXPECT_EQ(engine().findWithTag("Grip"), nullptr);
    EXPECT_EQ(engine().findObjectOfType<Lamp>(), nullptr);
    vz::Scene& again = engine().createScene("Again");
    vz::Object& next = again.createObject("A");
    next.setTag("Grip");
    auto& lamp = next.addComponent<Lamp>();
    EXPECT_EQ(engine().findWithTag("Grip"), &next);
    EXPECT_EQ(engine().findObjectOfType<Lamp>(), &lamp);
}

}  // namespace

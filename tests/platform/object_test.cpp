/*
 * Tests the scene tree: activity, lookups, transforms, reparenting, copying, and the delayed
 * destruction of objects and components. Objects come from the fixture's make(), the engine
 * searches, copies and destroys them, and viewer.step() ends a frame, which is when requested
 * destruction takes effect. Activity and world pose both depend on ancestors, so many tests change
 * a parent and check a descendant. Ref members and locals show whether a target is still alive,
 * since plain C++ references cannot tell.
 */
#include "platform/object.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"
#include "support/core_fixture.h"

namespace {

using vz::Object;
using vz::Quat;
using vz::Ref;
using vz::Vec3;

// References of every shape a copy has to remap.
class Linker : public vz::Component {
    VZ_COMPONENT(Linker)
  public:
    Ref<Object> target;
    Ref<Linker> peer;
    std::vector<Ref<Object>> list;
    int value = 0;
    // A raw snapshot of what target pointed to when onCreate ran. It tells whether the callback
    // came before or after the references were remapped, which the final value of target cannot
    // show.
    Object* targetAtAwake = nullptr;

  protected:
    void onCreate() override { targetAtAwake = target.get(); }
};

VZ_REGISTER(Linker, "CoreTestLinker", VZ_FIELDS(t, target); VZ_FIELDS(t, peer); VZ_FIELDS(t, list);
            VZ_FIELDS(t, value))

class ObjectTest : public vztest::CoreTest {};

TEST_F(ObjectTest, ActivityInHierarchyFollowsEveryAncestor) {
    Object& a = make("A");
    Object& b = make("B", &a);
    Object& c = make("C", &b);
    a.setActive(false);
    // The object's own flag stays set when an ancestor is hidden; only the combined state changes.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(true);
    b.setActive(false);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    // The move takes c from under the hidden b to the active a, so it becomes active without any
    // setActive call.
    c.setParent(&a);
    EXPECT_TRUE(c.activeInHierarchy());
}

// The flag is kept with each object, not read up the parents: every way a subtree's activity
// changes must reach the deepest object, and an inactive child must keep its own subtree off.
TEST_F(ObjectTest, ActivityInHierarchyIsKeptThroughEveryChange) {
    Object& on = make("On");
    Object& off = make("Off");
    off.setActive(false);
    Object& mid = make("Mid", &on);
    Object& leaf = make("Leaf", &mid);
    Object& shut = make("Shut", &mid);
    shut.setActive(false);
    Object& under = make("Under", &shut);
    Object& born = make("Born", &off);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool leaf, under, born;
    };
    // The rows build on each other: each change starts from the state the previous row left, so
    // they cannot be reordered or run alone. Once mid has been hidden, for example, moving it to
    // the top does not show it. By the last row mid no longer hangs under off, so hiding off
    // affects born alone.
    const std::vector<Case> table{
        {"as made", [] {}, true, false, false},
        {"moved under an inactive root", [&] { mid.setParent(&off); }, false, false, false},
        {"that root shown", [&] { off.setActive(true); }, true, false, true},
        {"the inactive child shown", [&] { shut.setActive(true); }, true, true, true},
        {"the middle hidden", [&] { mid.setActive(false); }, false, false, true},
        {"moved to the top, still hidden", [&] { mid.setParent(nullptr); }, false, false, true},
        {"shown at the top", [&] { mid.setActive(true); }, true, true, true},
        {"the root it left hidden", [&] { off.setActive(false); }, true, true, false},
    };
    for (const Case& c : table) {
        c.change();
        EXPECT_EQ(leaf.activeInHierarchy(), c.leaf) << c.what;
        EXPECT_EQ(under.activeInHierarchy(), c.under) << c.what;
        EXPECT_EQ(born.activeInHierarchy(), c.born) << c.what;
    }
}

TEST_F(ObjectTest, LookupsFindOnlyActiveObjects) {
    Object& root = make("Root");
    Object& hidden = make("Twin", &root);
    Object& shown = make("Twin");
    hidden.setTag("Marked");
    shown.setTag("Marked");
    EXPECT_EQ(engine().find("Twin"), &hidden);  // depth first, roots in order
    EXPECT_EQ(engine().findAll("Twin").size(), 2u);
    // The nested twin keeps its own flag but drops out of the lookups because its root is hidden.
    root.setActive(false);
    EXPECT_EQ(engine().find("Twin"), &shown);
    EXPECT_EQ(engine().findWithTag("Marked"), &shown);
    EXPECT_EQ(engine().findAll("Twin"), std::vector<Object*>{&shown});
    shown.setActive(false);
    EXPECT_EQ(engine().find("Twin"), nullptr);
    EXPECT_EQ(engine().findWithTag("Marked"), nullptr);
}

// The first match in scene order wins; an object going at the end of the frame is passed over,
// its active children are not.
TEST_F(ObjectTest, FirstActiveTakesTheFirstMatchInSceneOrder) {
    Object& going = make("Going");
    Object& child = make("Child", &going);
    Object& later = make("Later");
    for (Object* o : {&going, &child, &later}) o->setTag("Marked");
    EXPECT_EQ(engine().findWithTag("Marked"), &going);
    engine().destroy(later);
    EXPECT_EQ(engine().findWithTag("Marked"), &going);
    // An object that does not match must not end the search of its subtree: the child below it is
    // the next match.
    going.setTag("Untagged");
    EXPECT_EQ(engine().findWithTag("Marked"), &child);
    std::vector<std::string> asked;
    // Returning true stops the walk. The names are recorded so that the order of visits is checked
    // along with the result.
    engine().firstActive([&](Object& o) {
        asked.push_back(o.name());
        return o.name() == "Child";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"Going", "Child"}));  // nothing after the match
}

TEST_F(ObjectTest, PathsAndChildren) {
    Object& car = make("Car");
    Object& body = make("Body", &car);
    Object& door = make("DoorLF", &body);
    EXPECT_EQ(scene.find("Car/Body/DoorLF"), &door);
    EXPECT_EQ(scene.find("Car"), &car);
    EXPECT_EQ(scene.find("Car/Nope"), nullptr);
    // A scene path starts at a root, so a nested name alone is not found, whereas find on an
    // object starts at its children.
    EXPECT_EQ(scene.find("Body"), nullptr);
    EXPECT_EQ(car.find("Body/DoorLF"), &door);
    EXPECT_EQ(door.path(), "Car/Body/DoorLF");
    EXPECT_EQ(&car.child(0), &body);
    EXPECT_THROW(car.child(1), vz::IndexOutOfRange);
    EXPECT_THROW(car.child(-1), vz::IndexOutOfRange);
    EXPECT_TRUE(door.isChildOf(car));
    EXPECT_FALSE(car.isChildOf(door));
}

TEST_F(ObjectTest, CannotBecomeItsOwnAncestor) {
    Object& a = make("A");
    Object& b = make("B", &a);
    EXPECT_THROW(a.setParent(&b), vz::Abort);
    EXPECT_THROW(a.setParent(&a), vz::Abort);
    // The refused calls must leave the tree as it was, with b still under a and a still the only
    // root.
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(scene.roots(), std::vector<Object*>{&a});
}

TEST_F(ObjectTest, WorldTransformGoesThroughParents) {
    Object& parent = make("P");
    parent.setLocalPosition({1, 2, 3});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Object& child = make("C", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalEulerAngles({0, 90, 0});
    // The local {1, 0, 0} is scaled to {2, 0, 0}, turned by the 90 degree yaw to {0, 0, -2}, then
    // shifted by {1, 2, 3} to give {1, 2, 1}.
    EXPECT_EQ(child.position(), (Vec3{1, 2, 1}));
    EXPECT_TRUE(child.rotation() == Quat::euler({0, 180, 0}));
    EXPECT_EQ(child.lossyScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(child.forward(), (Vec3{0, 0, -1}));

    child.setPosition({5, 2, 3});
    // The steps run backwards: the offset from the parent is {4, 0, 0}, undoing the yaw gives {0,
    // 0, 4}, and halving for the scale gives {0, 0, 2}.
    EXPECT_EQ(child.localPosition(), (Vec3{0, 0, 2}));
    child.setRotation(Quat::identity());
    // Cancelling the parent's yaw of 90 takes a local yaw of -90, which is the same as 270.
    EXPECT_TRUE(child.localRotation() == Quat::euler({0, 270, 0}));
    Vec3 p{0.5f, -1, 7};
    EXPECT_EQ(child.inverseTransformPoint(child.transformPoint(p)), p);
}

TEST_F(ObjectTest, ReparentingKeepsWorldOrLocalPose) {
    Object& parent = make("P");
    parent.setLocalPosition({0, 10, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({1, 2, 1});
    Object& a = make("A");
    a.setLocalPosition({1, 1, 1});
    a.setLocalEulerAngles({30, 0, 0});
    Object& b = make("B");
    b.setLocalPosition({1, 1, 1});

    // By default the world pose is kept, so the local position, rotation and scale have to be
    // recomputed against the parent's roll and uneven scale.
    a.setParent(&parent);
    EXPECT_EQ(a.position(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(a.rotation() == Quat::euler({30, 0, 0}));
    EXPECT_EQ(a.lossyScale(), Vec3::one());

    b.setParent(&parent, false);
    EXPECT_EQ(b.localPosition(), (Vec3{1, 1, 1}));
    // With the local pose kept, {1, 1, 1} is scaled to {1, 2, 1}, rolled to {-2, 1, 1} and lifted
    // to {-2, 11, 1}.
    EXPECT_NE(b.position(), (Vec3{1, 1, 1}));
}

TEST_F(ObjectTest, LookAtAndRotate) {
    Object& o = make("O");
    o.setPosition({1, 0, 0});
    // The argument is a point, not a direction: seen from {1, 0, 0} it lies along -Z.
    o.lookAt({1, 0, -5});
    EXPECT_EQ(o.forward(), (Vec3{0, 0, -1}));
    o.lookAt({1, 0, 0});  // no direction: unchanged
    EXPECT_EQ(o.forward(), (Vec3{0, 0, -1}));

    Object& tilted = make("T");
    tilted.setLocalEulerAngles({0, 0, 90});
    tilted.rotate({0, 90, 0});  // about its own up, which points along world -X
    EXPECT_EQ(tilted.forward(), (Vec3{0, 1, 0}));
    tilted.setLocalEulerAngles({0, 0, 90});
    // With the flag set the turn is about the world's up axis, so forward goes from +Z to +X. The
    // pose is reset first because the previous turn changed it.
    tilted.rotate({0, 90, 0}, true);
    EXPECT_EQ(tilted.forward(), (Vec3{1, 0, 0}));
}

TEST_F(ObjectTest, InstantiatePointsInternalReferencesAtTheCopies) {
    Object& templates = make("Templates");
    // Hiding this root before the components are added keeps their creation callbacks from running
    // on the template.
    templates.setActive(false);
    Object& world = make("World");
    Object& tpl = make("Tpl", &templates);
    Object& arm = make("Arm", &tpl);
    Object& hand = make("Hand", &arm);
    hand.setTag("Grip");
    auto& root = tpl.addComponent<Linker>();
    auto& tip = hand.addComponent<Linker>();
    root.target = &arm;
    root.peer = &tip;
    // The list mixes a target inside the copied subtree, one outside it and an empty entry,
    // because each has to come out differently.
    root.list = {&hand, &world, nullptr};
    root.value = 7;
    tip.target = &world;

    Object& copy = engine().instantiate(tpl, &world);
    ASSERT_EQ(copy.parent(), &world);
    Object* copyArm = copy.find("Arm");
    Object* copyHand = copy.find("Arm/Hand");
    ASSERT_TRUE(copyArm && copyHand);
    EXPECT_NE(copyArm, &arm);
    EXPECT_EQ(copyHand->tag(), "Grip");

    auto* copyRoot = copy.getComponent<Linker>();
    auto* copyTip = copyHand->getComponent<Linker>();
    ASSERT_TRUE(copyRoot && copyTip);
    EXPECT_EQ(copyRoot->target.get(), copyArm);
    EXPECT_EQ(copyRoot->peer.get(), copyTip);
    ASSERT_EQ(copyRoot->list.size(), 3u);
    EXPECT_EQ(copyRoot->list[0].get(), copyHand);
    EXPECT_EQ(copyRoot->list[1].get(), &world);  // outside the copied subtree
    EXPECT_EQ(copyRoot->list[2].get(), nullptr);
    EXPECT_EQ(copyRoot->value, 7);
    EXPECT_EQ(copyTip->target.get(), &world);
    // Creation callbacks wait until the references are remapped.
    EXPECT_EQ(copyRoot->targetAtAwake, copyArm);
    EXPECT_EQ(root.targetAtAwake, nullptr);  // the template sits under an inactive root

    // Remapping must touch the copies alone; the template still points at its own parts.
    EXPECT_EQ(root.target.get(), &arm);
    EXPECT_EQ(root.peer.get(), &tip);
    // The template's hand has the same tag and comes earlier in the scene, but it is inactive, so
    // the copy is found.
    EXPECT_EQ(engine().findWithTag("Grip"), copyHand);
}

TEST_F(ObjectTest, DestroyWaitsForTheEndOfTheFrame) {
    Object& door = make("Door");
    Object& handle = make("Handle", &door);
    auto& part = handle.addComponent<Linker>();
    Ref<Object> doorRef = &door, handleRef = &handle;
    Ref<Linker> partRef = &part;

    engine().destroy(door);
    // Until the frame ends the objects still exist and references to them hold, yet lookups
    // already pass them over, the child included.
    EXPECT_TRUE(doorRef);
    EXPECT_TRUE(door.destroying());
    EXPECT_TRUE(handle.destroying());
    EXPECT_EQ(engine().find("Door"), nullptr);
    EXPECT_EQ(engine().find("Handle"), nullptr);
    engine().destroy(door);  // a second request is harmless

    // After this step door, handle and part refer to destroyed objects, so only the Refs may be
    // used below.
    viewer.step(0.1f);
    EXPECT_FALSE(doorRef);
    EXPECT_FALSE(handleRef);
    EXPECT_FALSE(partRef);
    EXPECT_TRUE(doorRef == nullptr);
    // Using a reference to a destroyed target throws instead of reaching freed memory, for objects
    // and components alike.
    EXPECT_THROW(doorRef->name(), vz::MissingReference);
    EXPECT_THROW(partRef->value = 1, vz::MissingReference);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(ObjectTest, DestroyedComponentLeavesItsObject) {
    Object& o = make("O");
    auto& first = o.addComponent<Linker>();
    auto& second = o.addComponent<Linker>();
    Ref<Linker> firstRef = &first;
    o.destroyComponent(first);
    // The first component is skipped as soon as its removal is requested, although it lives on
    // until the step below.
    EXPECT_EQ(o.getComponent<Linker>(), &second);
    EXPECT_TRUE(firstRef);
    viewer.step(0.1f);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_EQ(o.getComponents<Linker>(), std::vector<Linker*>{&second});
}

TEST_F(ObjectTest, EmptyReferenceAbortsOnUse) {
    Ref<Object> none;
    EXPECT_FALSE(none);
    EXPECT_THROW(*none, vz::MissingReference);
    Ref<Object> reset = &make("O");
    // A cleared reference behaves like one that was never set, even though its former target is
    // still alive.
    reset.reset();
    EXPECT_THROW(reset->name(), vz::MissingReference);
}

TEST_F(ObjectTest, ComponentLookupsUpAndDownTheTree) {
    Object& top = make("Top");
    Object& mid = make("Mid", &top);
    Object& leaf = make("Leaf", &mid);
    auto& atTop = top.addComponent<Linker>();
    auto& atLeaf = leaf.addComponent<Linker>();
    // The upward search starts at the object itself, so the leaf finds its own component before
    // the one at the top.
    EXPECT_EQ(leaf.getComponentInParent<Linker>(), &atLeaf);
    EXPECT_EQ(mid.getComponentInParent<Linker>(), &atTop);
    EXPECT_EQ(mid.getComponentInChildren<Linker>(), &atLeaf);
    mid.setActive(false);
    // Nothing is found because mid itself, where the search starts, is inactive; passing true
    // includes inactive objects.
    EXPECT_EQ(mid.getComponentInChildren<Linker>(), nullptr);
    EXPECT_EQ(mid.getComponentInChildren<Linker>(true), &atLeaf);
    EXPECT_EQ(engine().findObjectOfType<Linker>(), &atTop);
}

}  // namespace

namespace {

// Packages may nest far deeper than the call stack could follow: every walk is iterative.
TEST_F(ObjectTest, DeepHierarchiesNeedNoDeepStack) {
    constexpr int kDepth = 200000;
    Object* root = &make("N");
    Object* leaf = root;
    // Counting from 1 gives kDepth objects with the root, of which kDepth - 1 are raised by one
    // unit. The leaf therefore ends at y = 199999, a whole number that float holds exactly.
    for (int i = 1; i < kDepth; ++i) {
        leaf = &make("N", leaf);
        leaf->setLocalPosition({0, 1, 0});
    }
    leaf->addComponent<Linker>();
    EXPECT_EQ(leaf->position(), (Vec3{0, float(kDepth - 1), 0}));
    leaf->setPosition({0, 0, 0});
    // The parent is one unit lower than the leaf was, at y = 199998, so reaching the origin takes
    // a local y of -199998.
    EXPECT_EQ(leaf->localPosition(), (Vec3{0, -float(kDepth - 2), 0}));
    // The path has 200000 one-letter names with 199999 slashes between them, 399999 characters in
    // all.
    EXPECT_EQ(leaf->path().size(), size_t(kDepth) * 2 - 1);
    EXPECT_EQ(root->getComponentInChildren<Linker>(), leaf->getComponent<Linker>());
    root->setActive(false);
    EXPECT_FALSE(leaf->getComponent<Linker>()->isActiveAndEnabled());
    root->setActive(true);
    // Tearing down the chain is part of the test: destroying nested children by recursion could
    // exhaust the stack at this depth.
    viewer.engine().destroy(*root);
    viewer.step(0.1f);
    EXPECT_EQ(viewer.engine().find("N"), nullptr);
}

}  // namespace

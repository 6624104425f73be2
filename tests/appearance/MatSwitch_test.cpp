/*
 * Checks how a variant number shows one object of an entry, paints the entry's renderers and fills
 * a target material, for two generations of the same component pair. Typed suites run each test
 * body against both generations, and an untyped suite covers the slot switch that only the second
 * has. The fixture supplies the switch component; a test puts entries into its tables, calls a
 * switch method and reads back active flags and material names. Variants outside the tables must
 * throw, while an absent slot is ignored.
 */
#include "appearance/MatSwitch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/vzapp/MatSwitch.h"
#include "platform/abort.h"
#include "support/core_fixture.h"
#include "support/state_snapshot.h"

namespace {

using ::testing::ElementsAre;

// Pairs a switch with the entry type its tables accept. Other is the entry type of the opposite
// generation, which the binding test offers in order to see it refused.
struct FirstGeneration {
    using Switch = ::MatSwitch;
    using Detail = ::MatSwitchDetail;
    using Other = Vz::vzapp::MatSwitchDetail;
};
struct SecondGeneration {
    using Switch = Vz::vzapp::MatSwitch;
    using Detail = Vz::vzapp::MatSwitchDetail;
    using Other = ::MatSwitchDetail;
};

// Entries whose objects are children of the entry's own object and whose materials are named
// after the entry ("Body0", "Body1", ...).
template <typename Gen>
class MatSwitchFixture : public vztest::CoreTest {
  protected:
    using Detail = typename Gen::Detail;
    using Switch = typename Gen::Switch;

    // The "id" is the running count, 1 for the first material, so two materials differ in their
    // properties even before a test adds its own, and a copied set can be traced to its source.
    vz::Material& material(std::string name) {
        materials_.push_back(std::make_unique<vz::Material>(name));
        vz::Material& m = *materials_.back();
        m.setFloat("id", float(materials_.size()));
        return m;
    }
    vz::MeshRenderer& renderer(std::string name) {
        return make(std::move(name)).template addComponent<vz::MeshRenderer>();
    }
    Detail& entry(const std::string& name, int objects, int materials) {
        vz::Object& node = make(name);
        Detail& d = node.template addComponent<Detail>();
        for (int i = 0; i < objects; ++i) d.G.push_back(&make(name + std::to_string(i), &node));
        for (int i = 0; i < materials; ++i) d.Mats.push_back(&material(name + std::to_string(i)));
        return d;
    }
    static std::vector<bool> shown(const Detail& d) {
        std::vector<bool> out;
        for (auto& g : d.G) out.push_back(g->activeSelf());
        return out;
    }
    static std::string painted(const vz::MeshRenderer& r) {
        return r.material() ? r.material()->name : "";
    }

    // Initialised before materials_, which is declared further down, so this initialiser may
    // create objects but must not call material().
    Switch& ms = make("Switch").template addComponent<Switch>();

  private:
    // Held through pointers so that the references material() hands out survive growth of the
    // vector.
    std::vector<std::unique_ptr<vz::Material>> materials_;
};

using Generations = ::testing::Types<FirstGeneration, SecondGeneration>;

template <typename Gen>
class MatSwitchDetailTest : public MatSwitchFixture<Gen> {};
TYPED_TEST_SUITE(MatSwitchDetailTest, Generations);

TYPED_TEST(MatSwitchDetailTest, SetMatShowsOneObjectAndPaintsFirstSlots) {
    auto& d = this->entry("Trim", 3, 3);
    auto& skinned = this->renderer("Skinned");
    auto& plain = this->renderer("Plain");
    vz::Material& second = this->material("Second");
    plain.materials = {&this->material("Old"), &second};
    d.SKMR.push_back(&skinned);
    d.MR.push_back(&plain);
    // The chosen object starts hidden, so the call has to switch it on as well as switch the
    // others off.
    d.G[1]->setActive(false);

    d.SetMat(1);

    EXPECT_THAT(this->shown(d), ElementsAre(false, true, false));
    EXPECT_EQ(this->painted(skinned), "Trim1");  // a renderer without slots gets one
    EXPECT_EQ(this->painted(plain), "Trim1");
    EXPECT_EQ(plain.materials[1].get(), &second);
}

TYPED_TEST(MatSwitchDetailTest, TranmatTakesEveryPropertyButKeepsItsName) {
    auto& d = this->entry("Paint", 0, 3);
    vz::Material& tran = this->material("Tran");
    // The source lacks this property, so it has to vanish, which a mere merge would not achieve.
    // The ids tell the same story: "Paint2" has 3 and "Tran" has 4 before the call, and the final
    // comparison needs 3 on both.
    tran.setFloat("stale", 1);
    d.Mats[2]->setColor("base", {1, 0, 0, 1});
    d.Tranmat = &tran;

    d.SetMat(2);

    EXPECT_EQ(tran.name, "Tran");
    EXPECT_FALSE(tran.hasProperty("stale"));
    EXPECT_EQ(tran.properties(), d.Mats[2]->properties());
}

TYPED_TEST(MatSwitchDetailTest, EntryWithoutMaterialsSwitchesOnlyObjects) {
    auto& d = this->entry("Rim", 2, 0);
    auto& r = this->renderer("R");
    r.materials = {&this->material("Kept")};
    vz::Material& tran = this->material("Tran");
    tran.setFloat("kept", 1);
    d.MR.push_back(&r);
    d.Tranmat = &tran;

    d.SetMat(0);

    EXPECT_THAT(this->shown(d), ElementsAre(true, false));
    EXPECT_EQ(this->painted(r), "Kept");
    EXPECT_TRUE(tran.hasProperty("kept"));
}

// A variant the tables do not cover must not leave the element without any object shown.
TYPED_TEST(MatSwitchDetailTest, VariantOutsideTablesAbortsBeforeAnyChange) {
    struct Case {
        int objects, materials, variant;
    };
    // Three objects accept variants 0 to 2, so 3 and -1 lie just outside. {3, 2, 2} has an object
    // for variant 2 but no material, so both tables must be checked before the first object is
    // hidden. The last two cases leave one table empty: an empty table sets no limit, and the
    // other one alone rejects the number.
    for (Case c : {Case{3, 3, 3}, Case{3, 3, -1}, Case{3, 2, 2}, Case{0, 2, 2}, Case{2, 0, 5}}) {
        auto& d = this->entry("E", c.objects, c.materials);
        auto& r = this->renderer("R");
        r.materials = {&this->material("Kept")};
        d.MR.push_back(&r);
        const auto before = this->shown(d);

        EXPECT_THROW(d.SetMat(c.variant), vz::IndexOutOfRange)
            << c.objects << " objects, " << c.materials << " materials, variant " << c.variant;
        EXPECT_EQ(this->shown(d), before);
        EXPECT_EQ(this->painted(r), "Kept");
    }
}

template <typename Gen>
class MatSwitchTest : public MatSwitchFixture<Gen> {};
TYPED_TEST_SUITE(MatSwitchTest, Generations);

TYPED_TEST(MatSwitchTest, BodySwitchSetsEveryEntryInArrayOrder) {
    auto& shared = this->renderer("Shared");
    for (const char* name : {"BodyA", "BodyB", "BodyC"}) {
        auto& d = this->entry(name, 3, 3);
        d.MR.push_back(&shared);
        this->ms.CB.push_back(&d);
    }

    this->ms.SwitchCarbodyMat(2);

    EXPECT_EQ(this->ms.bodynum, 2);
    for (auto& d : this->ms.CB) EXPECT_THAT(this->shown(*d), ElementsAre(false, false, true));
    EXPECT_EQ(this->painted(shared), "BodyC2");  // the last entry paints last
}

TYPED_TEST(MatSwitchTest, SwitchesWithEmptyTablesOnlyStoreTheNumber) {
    auto& ms = this->ms;
    // Covers the scene but not the three numbers, since it still counts as unchanged after they
    // are set; the second snapshot therefore watches them by name.
    const vztest::StateSnapshot objects(this->viewer);
    ms.SwitchCarbodyMat(7);
    ms.SwitchDoorMat(8);
    ms.SetRVBWheel(9);
    EXPECT_EQ(ms.bodynum, 7);
    EXPECT_EQ(ms.doornum, 8);
    EXPECT_EQ(ms.wheelnum, 9);
    ms.SwitchKTAWheelMat(3, "wheels_a_3_b");
    EXPECT_EQ(ms.wheelnum, 3);
    EXPECT_TRUE(objects.unchanged());

    const vztest::StateSnapshot numbers = vztest::StateSnapshot(this->viewer)
                                              .watch("bodynum", ms.bodynum)
                                              .watch("doornum", ms.doornum)
                                              .watch("wheelnum", ms.wheelnum);
    ms.inition();
    EXPECT_TRUE(numbers.unchanged());
}

TYPED_TEST(MatSwitchTest, UnsetEntryAbortsAfterEarlierEntriesSwitched) {
    auto& first = this->entry("Door", 2, 0);
    this->ms.DM1 = {&first, nullptr};
    // The number is stored first and the entries are then taken one by one, so the null second
    // entry stops the call with doornum already 1 and the first door switched. Nothing is rolled
    // back.
    EXPECT_THROW(this->ms.SwitchDoorMat(1), vz::MissingReference);
    EXPECT_EQ(this->ms.doornum, 1);
    EXPECT_THAT(this->shown(first), ElementsAre(false, true));
}

TYPED_TEST(MatSwitchTest, WheelSizeFollowsTheWholeCode) {
    struct Case {
        const char* code;
        float scale;
    };
    auto& w = this->entry("Wheel", 3, 0);
    this->ms.WheelsMS.push_back(&w);
    auto& front = this->make("Front");
    auto& rear = this->make("Rear");
    this->ms.Wheels = {&front, &rear};
    // A code containing "20inch" gives scale 1 wherever the text stands, and the others give 1.05;
    // capitals do not match. The expected sizes alternate on the same two wheels, so each call has
    // to set the scale outright: a factor applied to the previous size would still read 1.05 in
    // the third case.
    for (Case c : {Case{"wheels_a_2_20inch", 1}, Case{"wheels_a_2_b", 1.05f},
                   Case{"wheels_20inch_2_b", 1}, Case{"wheels_a_2_20INCH", 1.05f}}) {
        this->ms.SwitchKTAWheelMat(2, c.code);
        for (vz::Object* o : {&front, &rear})
            EXPECT_EQ(o->localScale(), (vz::Vec3{c.scale, c.scale, c.scale})) << c.code;
        EXPECT_EQ(this->ms.wheelnum, 2);
        EXPECT_THAT(this->shown(w), ElementsAre(false, false, true));
    }
}

TYPED_TEST(MatSwitchTest, RVBWheelLeavesTheScale) {
    auto& wheel = this->make("Wheel");
    wheel.setLocalScale({2, 2, 2});
    this->ms.Wheels = {&wheel};
    this->ms.SetRVBWheel(1);
    EXPECT_EQ(wheel.localScale(), (vz::Vec3{2, 2, 2}));
    EXPECT_EQ(this->ms.wheelnum, 1);
}

// Wheels, then door trims, then body: where entries share a renderer the later table wins.
TYPED_TEST(MatSwitchTest, InitionReappliesStoredNumbersInOrder) {
    // Each renderer is shared by two neighbouring tables. r1 gets "Wheel0" and then "Door1", r2
    // gets "Door1" and then "Body1", so swapping either pair of steps in inition() would leave the
    // wrong name on one of them.
    auto& r1 = this->renderer("R1");
    auto& r2 = this->renderer("R2");
    auto& wheel = this->entry("Wheel", 0, 2);
    auto& door = this->entry("Door", 0, 2);
    auto& body = this->entry("Body", 2, 2);
    wheel.MR = {&r1};
    door.MR = {&r1, &r2};
    body.MR = {&r2};
    auto& ms = this->ms;
    ms.WheelsMS = {&wheel};
    ms.DM1 = {&door};
    ms.CB = {&body};
    ms.wheelnum = 0;
    ms.doornum = 1;
    ms.bodynum = 1;

    ms.inition();

    EXPECT_EQ(this->painted(r1), "Door1");
    EXPECT_EQ(this->painted(r2), "Body1");
    EXPECT_THAT(this->shown(body), ElementsAre(false, true));
}

TYPED_TEST(MatSwitchTest, PackageBindsFieldsOfItsOwnGenerationOnly) {
    using Other = typename TypeParam::Other;
    auto& ms = this->ms;
    EXPECT_EQ(ms.bodynum, 4);
    EXPECT_EQ(ms.doornum, 0);
    EXPECT_EQ(ms.wheelnum, 0);

    this->entry("Own", 1, 0);
    // The node exists but carries the opposite generation's entry, so binding it to CB has to fail
    // on the type.
    this->make("Foreign").template addComponent<Other>();
    this->make("Wheel");
    EXPECT_THROW(this->set(ms, "CB", vz::Value::Array{vztest::nodeRef("Foreign")}), vz::FieldError);
    // The null keeps its place in the array, so CB ends up with two elements and positions still
    // match the bound list.
    this->set(ms, "CB", vz::Value::Array{vztest::nodeRef("Own"), nullptr});
    this->set(ms, "Wheels", vz::Value::Array{vztest::nodeRef("Wheel")});
    this->set(ms, "bodynum", 6);
    this->set(ms, "doornum", 2);
    this->set(ms, "wheelnum", 1);

    ASSERT_EQ(ms.CB.size(), 2u);
    EXPECT_TRUE(ms.CB[0]);
    EXPECT_FALSE(ms.CB[1]);
    EXPECT_EQ(ms.Wheels[0]->name(), "Wheel");
    EXPECT_EQ(ms.bodynum, 6);
    EXPECT_EQ(ms.doornum, 2);
    EXPECT_EQ(ms.wheelnum, 1);
    EXPECT_EQ(ms.typeInfo().field("inch21"), nullptr);  // private: fixed by the code

    auto& d = *ms.CB[0];
    this->renderer("R");
    this->set(d, "MR", vz::Value::Array{vztest::nodeRef("R")});
    this->set(d, "SKMR", vz::Value::Array{vztest::nodeRef("R")});
    this->set(d, "G", vz::Value::Array{nullptr});
    EXPECT_EQ(d.MR[0]->object().name(), "R");
    EXPECT_EQ(d.SKMR[0]->object().name(), "R");
    EXPECT_FALSE(d.G[0]);
    for (const char* field : {"Tranmat", "Mats"}) EXPECT_NE(d.typeInfo().field(field), nullptr);
}

TEST(MatSwitchTypes, GenerationsAreRegisteredUnderTheirOwnNames) {
    auto& registry = vz::Registry::instance();
    EXPECT_EQ(registry.find("MatSwitch"), &::MatSwitch::staticType());
    EXPECT_EQ(registry.find("MatSwitchDetail"), &::MatSwitchDetail::staticType());
    EXPECT_EQ(registry.find("Vz.vzapp.MatSwitch"), &Vz::vzapp::MatSwitch::staticType());
    EXPECT_EQ(registry.find("Vz.vzapp.MatSwitchDetail"), &Vz::vzapp::MatSwitchDetail::staticType());
    EXPECT_EQ(::MatSwitch::staticType().field("MMs"), nullptr);
    EXPECT_NE(Vz::vzapp::MatSwitch::staticType().field("MMs"), nullptr);
}

class SwitchMatTest : public MatSwitchFixture<SecondGeneration> {
  protected:
    // Slot 1 stays null as a gap in the table, so slots() must not dereference it and reads slots
    // 0 and 2 only.
    SwitchMatTest() { ms.MMs = {&entry("Slot0", 2, 0), nullptr, &entry("Slot2", 2, 0)}; }
    std::vector<std::vector<bool>> slots() const { return {shown(*ms.MMs[0]), shown(*ms.MMs[2])}; }
};

TEST_F(SwitchMatTest, SwitchesAnExistingSlotOnly) {
    ms.SwitchMat(2, 1);
    EXPECT_THAT(slots(), ElementsAre(ElementsAre(true, true), ElementsAre(false, true)));
    const vztest::StateSnapshot state(viewer);
    // A null slot, one past the end, a negative index and one far outside: each returns quietly,
    // unlike a null door entry, which throws.
    for (int slot : {1, 3, -1, 100}) {
        ms.SwitchMat(slot, 0);
        EXPECT_TRUE(state.unchanged()) << slot;
    }
}

TEST_F(SwitchMatTest, VariantOutsideTheSlotAborts) {
    EXPECT_THROW(ms.SwitchMat(0, 2), vz::IndexOutOfRange);
}

TEST_F(SwitchMatTest, DestroyedSlotEntryIsLeftAlone) {
    // The snapshot follows the step so that the destruction itself is not counted as a change.
    // MMs[0] then has to behave like a null slot.
    engine().destroy(ms.MMs[0]->object());
    viewer.step(0.1f);
    const vztest::StateSnapshot state(viewer);
    ms.SwitchMat(0, 1);
    EXPECT_TRUE(state.unchanged());
}

}  // namespace

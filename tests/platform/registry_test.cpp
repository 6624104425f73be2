/*
 * Checks that a component's fields and operations can be reached by text name through its
 * registered type. The tests set fields by name through the fixture and then read the C++ members
 * directly, so the conversion from Value is what is being tested. Values that do not fit must
 * throw vz::FieldError, and references are resolved against objects the fixture makes.
 */
#include "platform/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/core_fixture.h"

namespace {
// The values count from 0 in this order, and the name list below has to match it: N is 2, so
// names[2] must be "N".
enum class Gear { P, R, N, D };
}

// Stands outside the unnamed namespace because it specialises a template of vz, and above
// VZ_REGISTER so that it is visible where the gear field is registered.
template <>
struct vz::EnumNames<Gear> {
    static constexpr std::array<const char*, 4> names{"P", "R", "N", "D"};
};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vz::Value;

class Fields : public vz::Component {
    VZ_COMPONENT(Fields)
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    vz::Vec3 position;
    vz::Color color;
    Gear gear = Gear::P;
    std::vector<int> list;
    vz::Curve curve;
    vz::Ref<vz::Object> node;
    vz::Ref<Fields> peer;
    // Records operations in the order they ran, with their text, for comparison as one list.
    std::vector<std::string> calls;

    void Say(const std::string& text) { calls.push_back("Say(" + text + ")"); }
    void Poke() { calls.push_back("Poke"); }
};

// The strings are the names that lookups use, and the type is registered as "CoreTestFields", not
// under its class name. A new member needs its own t.field() or t.op() here to be reachable by
// name.
VZ_REGISTER(Fields, "CoreTestFields", t.field("flag", &Fields::flag);
            t.field("count", &Fields::count); t.field("speed", &Fields::speed);
            t.field("label", &Fields::label); t.field("position", &Fields::position);
            t.field("color", &Fields::color); t.field("gear", &Fields::gear);
            t.field("list", &Fields::list); t.field("curve", &Fields::curve);
            t.field("node", &Fields::node); t.field("peer", &Fields::peer);
            t.op("Say", &Fields::Say); t.op("Poke", &Fields::Poke))

// A second type on the same node, for component references.
class Other : public vz::Component {
    VZ_COMPONENT(Other)
};
// The empty last argument registers a type without fields or operations.
VZ_REGISTER(Other, "CoreTestOther", )

class RegistryTest : public vztest::CoreTest {
  protected:
    // Asks for both types before the first test of the suite, ahead of any lookup by name.
    static void SetUpTestSuite() {
        Fields::staticType();
        Other::staticType();
    }
    // fields is created on object, so object must be declared first.
    vz::Object& object = make("Holder");
    Fields& fields = object.addComponent<Fields>();
};

TEST_F(RegistryTest, SetsEveryKindOfFieldByName) {
    set(fields, "flag", true);
    set(fields, "count", -12);
    set(fields, "speed", 2.5);
    set(fields, "label", "front");
    set(fields, "position", Value::Array{1, 2, 3});
    set(fields, "color", Value::Array{0.5, 0.25, 1});
    set(fields, "list", Value::Array{4, 5});
    set(fields, "curve",
        Value::Members{{"curve", Value::Array{Value::Array{0, 0}, Value::Array{1, 2}}}});
    EXPECT_TRUE(fields.flag);
    EXPECT_EQ(fields.count, -12);
    // 2.5 and the colour parts are exact in binary, so comparing floats for equality is sound
    // here.
    EXPECT_EQ(fields.speed, 2.5f);
    EXPECT_EQ(fields.label, "front");
    EXPECT_EQ(fields.position, (vz::Vec3{1, 2, 3}));
    // Three numbers are enough for a colour; the fourth part is then 1.
    EXPECT_EQ(fields.color, (vz::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_THAT(fields.list, ElementsAre(4, 5));
    EXPECT_EQ(fields.curve.keys().size(), 2u);
    // Each key is a pair with the time first, so the keys (0, 0) and (1, 2) last 1, not 2.
    EXPECT_EQ(fields.curve.duration(), 1);

    set(fields, "gear", "N");
    EXPECT_EQ(fields.gear, Gear::N);
    set(fields, "gear", 3);
    // An enum also accepts its index: 3 is D, the last one.
    EXPECT_EQ(fields.gear, Gear::D);
}

TEST_F(RegistryTest, WrongValuesThrowAndLeaveTheFieldAlone) {
    struct Case {
        const char* field;
        Value value;
    };
    // Kinds are not converted into each other, so 1 is no flag and "3" no count. The large numbers
    // lie just outside int at both ends and are exact as doubles. For gear, 4 is one past the last
    // index and "n" shows that case matters.
    const Case cases[] = {
        {"flag", 1},
        {"flag", "true"},
        {"count", "3"},
        {"count", 1.5},
        {"count", 2147483648.0},
        {"count", -2147483649.0},
        {"count", 1e300},
        {"count", std::nan("")},
        {"count", true},
        {"count", nullptr},
        {"speed", "1"},
        {"label", 5},
        {"position", Value::Array{1, 2}},
        {"position", Value::Array{1, 2, 3, 4}},
        {"position", Value::Array{1, "2", 3}},
        {"position", "1,2,3"},
        {"color", Value::Array{1, 1}},
        {"gear", "Park"},
        {"gear", "n"},
        {"gear", 4},
        {"gear", -1},
        {"gear", 1.5},
        {"gear", 1e300},
        {"gear", std::nan("")},
        {"list", Value::Array{1, "x"}},
        {"list", 5},
        {"curve", Value::Array{}},
        {"curve", Value::Members{{"curve", Value::Array{Value::Array{0}}}}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a failure points to the value that changed the field.
        Fields before = fields;
        EXPECT_THROW(set(fields, c.field, c.value), vz::FieldError)
            << c.field << " = " << c.value.typeName();
        EXPECT_EQ(fields.count, before.count) << c.field;
        EXPECT_EQ(fields.gear, before.gear) << c.field;
        // The list starts empty, so storing [1, "x"] element by element would leave a 1 behind and
        // fail here.
        EXPECT_EQ(fields.list, before.list) << c.field;
        EXPECT_EQ(fields.position, before.position) << c.field;
    }
}

TEST_F(RegistryTest, ArrayErrorNamesTheElement) {
    try {
        set(fields, "list", Value::Array{1, 2, "x"});
        // Without this the test would pass when nothing is thrown.
        ADD_FAILURE() << "accepted";
    } catch (const vz::FieldError& e) {
        // The index counts from 0, so the third element is named [2].
        EXPECT_THAT(e.what(), HasSubstr("[2]"));
    }
}

TEST_F(RegistryTest, ReferencesResolveThroughTheContext) {
    vz::Object& car = make("Car");
    vz::Object& door = make("Door", &car);
    door.addComponent<Other>();
    auto& doorFields = door.addComponent<Fields>();

    set(fields, "node", vztest::nodeRef("Car/Door"));
    set(fields, "peer", vztest::nodeRef("Car/Door"));
    // The same path serves both fields: node takes the object itself, peer the component of its
    // own type on that object.
    EXPECT_EQ(fields.node.get(), &door);
    EXPECT_EQ(fields.peer.get(), &doorFields);

    set(fields, "node", nullptr);
    EXPECT_FALSE(fields.node);
    set(fields, "node", vztest::nodeRef("Car/Nope"));
    // A path that leads nowhere is no error and leaves the reference empty.
    EXPECT_FALSE(fields.node);
    // Here the object exists but has no Fields component, and that does throw.
    EXPECT_THROW(set(fields, "peer", vztest::nodeRef("Car")), vz::FieldError);

    // Door does hold a CoreTestOther, but peer can only refer to a Fields, so naming that
    // component is refused.
    Value named = Value::Members{{"node", "Car/Door"}, {"component", "CoreTestOther"}};
    EXPECT_THROW(set(fields, "peer", named), vz::FieldError);
}

TEST_F(RegistryTest, OperationsTakeOneTextOrNone) {
    const vz::TypeInfo& type = fields.typeInfo();
    ASSERT_NE(type.operation("Say"), nullptr);
    ASSERT_NE(type.operation("Poke"), nullptr);
    // Lookups are case-sensitive and give null for an unknown name.
    EXPECT_EQ(type.operation("say"), nullptr);
    EXPECT_EQ(type.field("Count"), nullptr);

    (*type.operation("Say"))(fields, std::string("hi"));
    (*type.operation("Say"))(fields, std::nullopt);
    (*type.operation("Poke"))(fields, std::string("ignored"));
    (*type.operation("Poke"))(fields, std::nullopt);
    // A missing text reaches Say as an empty string, and Poke runs the same with or without one.
    EXPECT_THAT(fields.calls, ElementsAre("Say(hi)", "Say()", "Poke", "Poke"));
}

TEST_F(RegistryTest, TypesAreFoundAndCreatedByName) {
    const vz::TypeInfo* type = vz::Registry::instance().find("CoreTestFields");
    ASSERT_EQ(type, &Fields::staticType());
    auto made = type->create();
    EXPECT_NE(dynamic_cast<Fields*>(made.get()), nullptr);
    EXPECT_EQ(vz::Registry::instance().find("CoreTestMissing"), nullptr);
    auto names = vz::Registry::instance().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "CoreTestOther"), names.end());
    // A name that is already taken is refused, and the check below shows that the first type keeps
    // it.
    EXPECT_THROW(vz::Registry::instance().add<Other>("CoreTestFields", [](auto&) {}),
                 std::logic_error);
    EXPECT_EQ(vz::Registry::instance().find("CoreTestFields"), &Fields::staticType());
}

}  // namespace

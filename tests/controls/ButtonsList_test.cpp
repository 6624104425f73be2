/*
 * Checks that a button list starts hidden and that its show command flips its child objects and
 * the extra ones in objs together, first on and then off.
 */
#include "controls/ButtonsList.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/core_fixture.h"

namespace {

class ButtonsListTest : public vztest::CoreTest {};

TEST_F(ButtonsListTest, StartsHiddenAndTogglesItsChildrenAndObjects) {
    ButtonsList* list = nullptr;
    vz::Object* extra = nullptr;
    std::vector<vz::Object*> children;
    engine().build([&] {
        vz::Object& o = make("List");
        list = &o.addComponent<ButtonsList>();
        children = {&make("A", &o), &make("B", &o)};
        extra = &make("Extra");
        list->objs = {extra};
    });
    viewer.step(0.02f);
    auto shown = [&] {
        return std::vector<bool>{children[0]->activeSelf(), children[1]->activeSelf(),
                                 extra->activeSelf()};
    };
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
    // The host's message gets a frame to arrive, whereas the direct call further down is checked
    // at once.
    viewer.send("List", "onClickButtonShow");
    viewer.step(0.02f);
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(shown(), std::vector<bool>(3, true));
    list->onClickButtonShow();
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
}

}  // namespace

/*
 * Checks that a number given to updatePlate is either printed on both plates or hides them. The
 * fixture pairs two plate objects with faces of three labels, and its helpers expect front and
 * rear to agree, so a check on one covers the other. A number counts in UTF-16 units: eight are
 * needed, split into one, one and six.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "appearance/VZAPP_CarPlate.h"
#include "appearance/VZCarPlate.h"
#include "platform/engine.h"
#include "support/core_fixture.h"

namespace {

using Vz::vzapp::VZAPP_CarPlate;
using Vz::vzapp::VZCarPlate;

// Two plates, front and rear, each with its printed face of three labels.
class CarPlateTest : public vztest::CoreTest {
  protected:
    void SetUp() override {
        engine().build([&] {
            plate = &make("Plates").addComponent<VZAPP_CarPlate>();
            for (const char* name : {"Front", "Rear"}) {
                vz::Object& o = make(name);
                VZCarPlate& face = o.addComponent<VZCarPlate>();
                face.province = &make("Province", &o).addComponent<vz::Text>();
                face.first = &make("First", &o).addComponent<vz::Text>();
                face.rest = &make("Rest", &o).addComponent<vz::Text>();
                // Both lists are filled in the same order, so index 0 is the front and 1 the rear
                // in each; the helpers below rely on that.
                plate->plates.push_back(&o);
                plate->plateTexts.push_back(&face);
            }
        });
    }

    bool shown() const {
        const bool front = plate->plates[0]->activeSelf();
        // A difference is recorded as a failure here, and the front's state is still returned so
        // the test can go on.
        EXPECT_EQ(plate->plates[1]->activeSelf(), front);
        return front;
    }
    // The three printed parts, the same on every face.
    std::array<std::string, 3> printed() const {
        auto parts = [](const VZCarPlate& f) {
            return std::array{f.province->text, f.first->text, f.rest->text};
        };
        EXPECT_EQ(parts(*plate->plateTexts[1]), parts(*plate->plateTexts[0]));
        return parts(*plate->plateTexts[0]);
    }

    VZAPP_CarPlate* plate = nullptr;
};

TEST_F(CarPlateTest, EightUtf16UnitsArePrintedOtherLengthsHideThePlates) {
    // The steps share one plate, so a refused number expects the print of the last accepted one
    // above it, and moving a row changes what its neighbours expect. The Chinese characters used
    // take one unit each and the emoji two: "AB😀1234" is 2 + 2 + 4 = 8 and passes.
    struct Step {
        const char* number;
        bool shown;
        std::array<std::string, 3> printed;  // a hidden plate keeps the last printed number
    } steps[] = {
        {"粤B12345D", true, {"粤", "B", "12345D"}},
        {"粤B1234D", false, {"粤", "B", "12345D"}},  // 7
        {"AB123456", true, {"A", "B", "123456"}},
        {"", false, {"A", "B", "123456"}},
        {"粤B123456D", false, {"A", "B", "123456"}},  // 9
        {"京津沪渝冀豫云辽", true, {"京", "津", "沪渝冀豫云辽"}},
        {"AB😀1234", true, {"A", "B", "😀1234"}},    // a pair counts two
        {"AB😀12345", false, {"A", "B", "😀1234"}},  // 8 characters, 9 units
        // Printed parts cutting a pair in two would print half a character.
        {"😀123456", false, {"A", "B", "😀1234"}},
        {"A😀12345", false, {"A", "B", "😀1234"}},
        {"AB\xff-1234", false, {"A", "B", "😀1234"}},        // not UTF-8
        {"AB\xed\xa0\x80-12", false, {"A", "B", "😀1234"}},  // an encoded surrogate
        {"沪A·12345", true, {"沪", "A", "·12345"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.number);
        plate->updatePlate(s.number);
        EXPECT_EQ(shown(), s.shown);
        EXPECT_EQ(printed(), s.printed);
    }
}

TEST_F(CarPlateTest, HostCallsUpdatePlateOnThePlateObject) {
    // Dispatch finds the method by object and operation name and runs it at once, so no step is
    // needed before the checks.
    engine().dispatch({"Plates", "updatePlate", "苏E12345F"});
    EXPECT_TRUE(shown());
    EXPECT_EQ(printed(), (std::array<std::string, 3>{"苏", "E", "12345F"}));
    // A call without text acts like an empty number: the plates hide and no error line is written.
    engine().dispatch({"Plates", "updatePlate", std::nullopt});
    EXPECT_FALSE(shown());
    EXPECT_TRUE(errors().empty());
}

}  // namespace

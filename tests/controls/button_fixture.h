#pragma once
// Hotspot buttons on a first-generation vehicle: the command surface, mechanics and animator
// parts of Gen1CarTest, a main camera at the origin looking along +Z with its motion detector,
// and buttons built on demand, each on a world-space canvas of its holder, with a label and an
// extra image.
#include <string>

#include "camera/CameraTransform.h"
#include "controls/SingleButton.h"
#include "mechanics/Gen1CarFixture.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace vztest {

constexpr float kStep = 0.1f;  // a fifth of the default fade time

class ButtonTest : public Gen1CarTest {
  protected:
    ButtonTest() {
        engine().build([&] {
            cameraObject = &make("MainCamera");
            camera = &cameraObject->addComponent<vz::Camera>();
            motion = &cameraObject->addComponent<CameraTransform>();
        });
        viewer.step(kStep);
    }

    struct Built {
        vz::Object* holder;
        SingleButton* button;
        vz::Image* icon;
        vz::Text* label;
        vz::Image* extra;
    };
    // A button at position; configure sees it before it wakes.
    template <typename Configure>
    Built build(const std::string& name, const std::string& tag, vz::Vec3 position,
                Configure&& configure, vz::Object* parent = nullptr) {
        Built b{};
        engine().build([&] {
            b.holder = &make(name, parent);
            b.holder->setLocalPosition(position);
            b.holder->addComponent<vz::Canvas>().worldSpace = true;
            vz::Object& o = make(name + "Icon", b.holder);
            o.setTag(tag);
            b.icon = &o.addComponent<vz::Image>();
            b.icon->sprite = iconSprite.get();
            b.button = &o.addComponent<SingleButton>();
            b.label = &make("Label", &o).addComponent<vz::Text>();
            b.extra = &make("Extra", &o).addComponent<vz::Image>();
            b.button->text = b.label;
            b.button->IMG = b.extra;
            configure(*b.button);
        });
        return b;
    }
    Built build(const std::string& name, const std::string& tag, vz::Vec3 position = {0, 0, 5}) {
        return build(name, tag, position, [](SingleButton&) {});
    }
    // The camera moves in every one of count frames.
    void moveCamera(int count) {
        for (int i = 0; i < count; ++i) {
            cameraObject->setLocalPosition(cameraObject->localPosition() + vz::Vec3{0.01f, 0, 0});
            viewer.step(kStep);
        }
    }

    vz::Object* cameraObject = nullptr;
    vz::Camera* camera = nullptr;
    CameraTransform* motion = nullptr;
    std::shared_ptr<vz::Texture> iconSprite = pixel("Icon"), hoverSprite = pixel("Hover"),
                                 normalSprite = pixel("Normal");
};

}  // namespace vztest

#pragma once
// A hotspot button: an icon on a world-space canvas (the parent carries the canvas) marking a
// door, a seat or a feature. It fades out while the main camera moves and back once it rests,
// but only in the view its tag names ("OutsideBtn" or "InsideBtn"); inside the car its size
// follows its distance to the camera; on hover it shows its label and extra image and may slide
// a door handle out. What a press does is wired in the scene.
#include <string>
#include <vector>

#include "base/BaseMonBehaviour.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/texture.h"

class APIControl;
class CameraTransform;
namespace vz {
class Canvas;
class Image;
class Text;
}  // namespace vz

class SingleButton : public BaseMonBehaviour {
    VZ_COMPONENT(SingleButton)
  public:
    float smoothtime = 0.5f;  // seconds of every fade and handle move
    vz::Ref<vz::Object> handle;
    vz::Vec3 handlepos;  // handle's local position when slid out
    vz::Ref<vz::Text> text;
    vz::Ref<vz::Image> IMG;
    float Scaletemp = 0;   // in-car scale per unit of distance to the camera
    vz::Vec2 limit{1, 1};  // in-car scale bounds, x minimum, y maximum
    vz::Ref<vz::Texture> normal;
    vz::Ref<vz::Texture> hover;
    vz::Ref<vz::Texture> Stemp;  // the remembered icon sprite

    // One-time set-up; the other entries call it or rely on it.
    void inition();
    // Fades the icon in from 0 to 0.95.
    void show();
    // Hides the icon at once; a camera move's fade state is left as it is.
    void Off();
    void DoHandleUP();
    void Dohandledown();
    // Inside buttons only: scale by distance to the camera, within limit.
    void DoDynamicScale();
    // Outside buttons only: a uniform scale.
    void DooutsideScale(float i);
    // Factor, minimum and maximum of the in-car scale; all three parse before any is taken.
    void SetNum(const std::vector<std::string>& str);
    void SetSpritTempi(const vz::Ref<vz::Texture>& S, const std::string& str);

    // Pointer events.
    void onPointerEnter() override;
    void onPointerExit() override;

    // Read-outs of the icon's alpha and of the camera-move fade.
    float iconAlpha() const;
    // A zero-length fade: the alpha is written when the tweens next advance.
    void setIconAlphaAtOnce(float alpha);
    bool isFaded() const { return Faded; }

  protected:
    void onCreate() override;
    void onEnable() override;
    // After the updates, so the camera-motion flag of this frame is read whatever the order.
    void afterUpdate() override;

  private:
    void findSurface();
    void cameraMoveFade();
    bool hiddenByOcclusion();
    void retractHandles();
    bool anyDoorOpen() const;
    void fadeHoverParts(float alpha);
    void showHoverParts(bool on);
    vz::Image& icon() const;

    vz::Ref<vz::Image> IMGmain;
    vz::Vec3 handlemotopos;
    vz::Ref<CameraTransform> CT;
    bool Faded = false;
    vz::Ref<APIControl> API;
    vz::Ref<vz::Object> MC;
    float dis2Maincam = 0;
    vz::Ray ray;  // the occlusion test of the last pointer enter
    vz::Ref<vz::Canvas> canvas;
    bool inited = false;
};

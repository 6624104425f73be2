#pragma once
// The first-generation configurator: body paints from one material list whose positions have
// roles (0 to 4 paints, 1 the start-up paint, 5 and 6 the two hub materials, 7 the mirror
// contrast), one shown wheel-size and interior variant, and alternating hub and mirror
// materials.
#include <string>
#include <vector>

#include "base/CarBase.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

class CarConfiguration : public CarBase {
    VZ_COMPONENT(CarConfiguration)
  public:
    using Objects = std::vector<vz::Ref<vz::Object>>;

    static constexpr int kPaintedBodyParts = 7;  // only the first entries of chebody repaint
    static constexpr int kHubOddMaterial = 5;
    static constexpr int kHubEvenMaterial = 6;
    static constexpr int kMirrorContrastMaterial = 7;

    Objects wheelHub = Objects(2);
    Objects Neishi = Objects(6);
    std::vector<vz::Ref<vz::Material>> skinMaterials;
    Objects chebody = Objects(28);
    Objects chelunzhou = Objects(8);
    Objects rearviewMirror = Objects(2);

    // Copies the paint's property values into a material of each body part's own; an index
    // outside skinMaterials (the host cycle's "none") changes nothing.
    void OnClickCarColorChange(int color);
    // Shows exactly the variant at index; any other index hides them all.
    void OnClickWheelActive(int index);
    void OnClickSkinActive(int index);
    void OnClickChangeFourWheelHub();
    void OnClickRearviewMirror();
    // "0" or "1" blackens the base colour of theMat, a material no step chooses.
    void onCarColorChanged(const std::string& color);
    // Named among the host's commands, but with no defined effect: it stops with an error line.
    void OnClickSkinColor(const std::string& text);

    const vz::Material* currentPaint() const { return changematerial.get(); }

  protected:
    void onCreate() override;

  private:
    // The body part's own first material, made from its current one the first time.
    vz::Material& ownFirstMaterial(int part);

    vz::Ref<vz::Material> changematerial;
    vz::Ref<vz::Material> theMat;
    bool setWheelHub = false;
    bool setRearviewMirror = false;
    // The material copy each painted body part was given, by chebody index.
    std::vector<vz::Ref<vz::Material>> ownPaints =
        std::vector<vz::Ref<vz::Material>>(kPaintedBodyParts);
};

#pragma once
// Day and night on the sky backdrop: switches the "_Tex" texture of the backdrop's material.
#include "base/CarBase.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/texture.h"

class CarDayTime : public CarBase {
    VZ_COMPONENT(CarDayTime)
  public:
    vz::Ref<vz::MeshRenderer> dayTime;
    vz::Ref<vz::Texture> day;
    vz::Ref<vz::Texture> night;

    // The first call switches to night.
    void ChangeDayTime();

    bool IsNight() const { return isNight; }

  protected:
    // The switched material is the backdrop's first one, as the scene left it.
    void start() override;

  private:
    bool isNight = false;
    vz::Ref<vz::Material> material;
};

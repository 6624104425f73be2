#pragma once
// Wraps (paint-protection film): one film piece per mount node of the vehicle, made from
// templates before the first frame and hidden; an image file loaded as the film's main texture
// shows them, an empty path or a failed load hides them.
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace Vz::vzapp {
class VZAPP_CarPhysicsOpeation;
}

class CarWrapControl : public vz::Component {
    VZ_COMPONENT(CarWrapControl)
  public:
    vz::Ref<Vz::vzapp::VZAPP_CarPhysicsOpeation> carPhysics;  // its carWrapsNode: mount nodes
    vz::Ref<vz::Material> carWrapMat;
    // Indexed like the mount nodes.
    std::vector<vz::Ref<vz::Object>> carWraps;
    std::vector<vz::Vec3> wrapsPos;
    std::vector<vz::Vec3> wrapsRot;  // local Euler degrees
    std::vector<vz::Vec3> wrapsScale;

    void InitCarWraps();
    // Loads the image at the path as "_MainTex" of the film across frames; the load that
    // completes last decides the texture and whether the pieces show.
    void LoadUVTexture(const std::string& filePath);

  protected:
    void start() override { InitCarWraps(); }

  private:
    vz::Routine loadTexture(std::string uri);
    // Every piece on or off according to isShow.
    void showWraps();

    std::vector<vz::Ref<vz::Object>> wraps;  // empty where a template or mount node is missing
    bool isShow = false;
};

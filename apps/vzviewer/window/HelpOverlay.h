#pragma once
// The preview window's help: a panel of the window's keys drawn over the scene, on a canvas of
// its own in the active scene (the only place the renderer draws from). It goes with that
// scene; toggling after a scene change shows it on the new one.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vzviewer {

class HelpOverlay {
  public:
    // The lines the panel shows, also what H prints on standard error.
    static const std::vector<std::string>& lines();

    void toggle(vz::Engine& engine);
    bool shown() const { return panel_.get() != nullptr; }

  private:
    void show(vz::Engine& engine);

    vz::Ref<vz::Object> panel_;
};

}  // namespace vzviewer

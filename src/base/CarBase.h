#pragma once
// Base of the vehicle, lamp and environment components: an optional on-screen error text.
#include <string>

#include "base/BaseMonBehaviour.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/ui.h"

class CarBase : public BaseMonBehaviour {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, error);
    }

  protected:
    // Logs msg at error level and, with an error text set, shows it for 4 seconds.
    void LogError(const std::string& msg);

    vz::Ref<vz::Text> error;

  private:
    vz::Routine hideErrorLater(vz::Ref<vz::Object> textObject);
};

#pragma once
// What both command surfaces answer alike: the display commands they share, the material
// switcher's in-process operations, the switch a configuration code asks for, and the periodic
// collection. Surface is the surface class itself, which holds its generation's switcher in MS.
#include <string>

#include "base/BaseMonBehaviour.h"
#include "host/ConfigureCode.h"
#include "host/DisplaySettings.h"
#include "host/MemoryCollection.h"
#include "platform/registry.h"

template <typename Surface>
class CommandSurface : public BaseMonBehaviour {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_OPS(t, SetFPS, SetMSAA, SetFXAA);
    }

    void SetFPS(const std::string& str) { DisplaySettings::setFPS(engine(), str); }
    void SetMSAA(const std::string& i) { DisplaySettings::setMSAA(engine(), i); }
    void SetFXAA(const std::string& str) { DisplaySettings::setFXAA(engine(), str); }

    // For in-process callers; each text is ignored but the wheel code's "20inch" test.
    void SetCarbodycolor(int i, const std::string& str) { self().MS->SwitchCarbodyMat(i); }
    void SetCarInsidColor(int i, const std::string& str) { self().MS->SwitchDoorMat(i); }
    void SetKTAWheelMat(int i, const std::string& str) { self().MS->SwitchKTAWheelMat(i, str); }
    void SetRVBWheel(int i, const std::string& str) { self().MS->SetRVBWheel(i); }

  protected:
    // Parses the code (a bad variant number aborts before anything changes) and switches what
    // it names; the caller sends the done message(s).
    ConfigureCode switchConfiguration(const std::string& code) {
        ConfigureCode parsed(code);
        parsed.applyTo(self().MS);
        return parsed;
    }

    void update() override { MemoryCollection::onFrame(engine()); }

  private:
    Surface& self() { return static_cast<Surface&>(*this); }
};

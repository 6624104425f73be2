#pragma once
// Viewer state kept across runs in the persistent preferences store: colour and wheel codes, a
// camera number, an overlay flag, door, roof-window and pedal flags, and named button states.
// It holds nothing itself; every call reads or writes the store at once. Flags are stored as 1
// or 0 and read true only for exactly 1.
#include <string>

#include "platform/object.h"
#include "platform/registry.h"

class DataCache : public vz::Component {
    VZ_COMPONENT(DataCache)
  public:
    void SetReadyState(int needread);
    int GetReadState();
    void SetCarbodyColor(const std::string& i);
    std::string GetCarbodyColor();
    void SetInsideColor(const std::string& i);
    std::string GetInsideColor();
    void SetWheelTYpe(const std::string& i);
    std::string GetWheelType();
    void SetVcam(int i);
    int GetVcam();
    void SetMaskshow(int i);
    int GetMaskshow();

    // Doors by position: 1 to 5 are left front, right front, left rear, right rear, tailgate.
    // Other positions have no key: setting does nothing, reading gives false.
    void SetDoorSate(int pos, bool state);
    bool GetDoorState(int pos);
    // Closes every door.
    void InitDoor();

    void SetRVBTopWindow(bool b);
    bool getRVBTopWindow();
    void SetKTATopWindow(bool b);
    bool GetKTATopWindow();
    // The button's name is its key, in the same key space as the fixed keys; unwritten is true.
    void SetBtnState(const std::string& name, bool state);
    bool ReadBtnState(const std::string& name);
    void SetKTAPedal(bool b);
    bool GetKTAPedal();
};

/*
 * Maps viewer state to keys in the engine's preferences store, where each getter also supplies the
 * value a first run sees. Doors go through a table from position to key, and flags through two
 * helpers that keep them as integers. The colour and wheel setters and the door reset are the
 * registered operations; the rest is for callers in C++.
 */
#include "host/DataCache.h"

#include <array>
#include <string_view>

#include "platform/engine.h"
#include "platform/prefs.h"

VZ_REGISTER(DataCache, "DataCache",
            VZ_OPS(t, SetCarbodyColor, SetInsideColor, SetWheelTYpe, InitDoor))

namespace {

// Table order is position order, so position 3 is "BL"; reordering would hand saved states to
// other doors.
constexpr std::array<const char*, 5> kDoorKeys = {"FL", "FR", "BL", "BR", "Trunk"};

// The door key of a position, or nullptr outside 1 to 5.
const char* doorKey(int pos) {
    // The range test must precede the cast: position 0 would wrap to a huge index.
    return pos >= 1 && pos <= 5 ? kDoorKeys[size_t(pos - 1)] : nullptr;
}

void setFlag(vz::Preferences& prefs, std::string_view key, bool value) {
    prefs.setInt(key, value ? 1 : 0);
}

// The fallback counts only for an unwritten key; a stored 2 reads false.
bool flag(const vz::Preferences& prefs, std::string_view key, int fallback) {
    return prefs.getInt(key, fallback) == 1;
}

}  // namespace

void DataCache::SetReadyState(int needread) {
    engine().prefs().setInt("NeedRead", needread);
}

// Reads back what SetReadyState wrote, despite the differing names.
int DataCache::GetReadState() {
    return engine().prefs().getInt("NeedRead", 0);
}

void DataCache::SetCarbodyColor(const std::string& i) {
    engine().prefs().setString("CarBodyColor", i);
}

std::string DataCache::GetCarbodyColor() {
    return engine().prefs().getString("CarBodyColor", "kta_color_ex_white");
}

void DataCache::SetInsideColor(const std::string& i) {
    engine().prefs().setString("InsideColor", i);
}

std::string DataCache::GetInsideColor() {
    return engine().prefs().getString("InsideColor", "kta_color_in_white");
}

void DataCache::SetWheelTYpe(const std::string& i) {
    engine().prefs().setString("WheelType", i);
}

std::string DataCache::GetWheelType() {
    return engine().prefs().getString("WheelType", "kta_wheels_20inch_twotone");
}

void DataCache::SetVcam(int i) {
    engine().prefs().setInt("Vcam", i);
}

int DataCache::GetVcam() {
    return engine().prefs().getInt("Vcam", 0);
}

void DataCache::SetMaskshow(int i) {
    engine().prefs().setInt("Maskshow", i);
}

int DataCache::GetMaskshow() {
    return engine().prefs().getInt("Maskshow", 1);
}

void DataCache::SetDoorSate(int pos, bool state) {
    if (const char* key = doorKey(pos)) setFlag(engine().prefs(), key, state);
}

bool DataCache::GetDoorState(int pos) {
    const char* key = doorKey(pos);
    // The key is tested first because a string_view must not be built from nullptr.
    return key && flag(engine().prefs(), key, 0);
}

void DataCache::InitDoor() {
    for (const char* key : kDoorKeys) engine().prefs().setInt(key, 0);
}

void DataCache::SetRVBTopWindow(bool b) {
    setFlag(engine().prefs(), "RVBTopWindow", b);
}

bool DataCache::getRVBTopWindow() {
    return flag(engine().prefs(), "RVBTopWindow", 0);
}

void DataCache::SetKTATopWindow(bool b) {
    setFlag(engine().prefs(), "KTATopWindow", b);
}

bool DataCache::GetKTATopWindow() {
    return flag(engine().prefs(), "KTATopWindow", 0);
}

void DataCache::SetBtnState(const std::string& name, bool state) {
    setFlag(engine().prefs(), name, state);
}

bool DataCache::ReadBtnState(const std::string& name) {
    return flag(engine().prefs(), name, 1);
}

// The stored key is spelled "Padel".
void DataCache::SetKTAPedal(bool b) {
    setFlag(engine().prefs(), "KTAPadel", b);
}

// Has to match the setter's spelling, or a saved pedal state would read as false.
bool DataCache::GetKTAPedal() {
    return flag(engine().prefs(), "KTAPadel", 0);
}

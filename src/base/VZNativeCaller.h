#pragma once
// The single outbound channel: one text message per call to the host plugin class.
#include <cstdint>
#include <string>

#include "platform/host_bridge.h"

class VZNativeCaller {
  public:
    VZNativeCaller() = delete;

    // Sends str unchanged to the host's static "ViewerToNative". The class handle is looked up
    // on first use and cached; a failed lookup aborts the current step and is retried next time.
    static void CallNative(const std::string& str);

  private:
    static const std::string AndroidPluginClass;
    static vz::HostBridge::ClassHandle androidPlugin;
    // Id of the bridge the cached handle belongs to: a handle is meaningless to any other bridge.
    static std::uint64_t pluginBridge;
};

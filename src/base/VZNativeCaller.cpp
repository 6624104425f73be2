/*
 * Passes a string to the host's plugin class through the current bridge, keeping the class handle
 * between calls.
 */
#include "base/VZNativeCaller.h"

const std::string VZNativeCaller::AndroidPluginClass =
    "com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin";
vz::HostBridge::ClassHandle VZNativeCaller::androidPlugin = 0;
std::uint64_t VZNativeCaller::pluginBridge = 0;

void VZNativeCaller::CallNative(const std::string& str) {
    vz::HostBridge* bridge = vz::HostBridge::current();
    if (!bridge) throw vz::HostCallError("no host bridge installed");
    // A handle counts only for the bridge that supplied it, so a bridge with another id forces a
    // new lookup.
    if (androidPlugin == 0 || pluginBridge != bridge->id()) {
        androidPlugin = bridge->findClass(AndroidPluginClass);
        pluginBridge = bridge->id();
        // A failed lookup leaves the handle at 0, so the next call searches again.
        if (androidPlugin == 0)
            throw vz::HostCallError("host class " + AndroidPluginClass + " not found");
    }
    bridge->callStatic(androidPlugin, "ViewerToNative", str);
}

#pragma once
// The in-scene controls: hotspot buttons and sets, billboards, screen-constant scale, sensors.

void registerControlsTypes();

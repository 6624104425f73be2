#pragma once
// The camera controllers, transitions and zoom.

void registerCameraTypes();

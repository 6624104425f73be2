#pragma once
// The lamp controllers of both generations.

void registerLightingTypes();

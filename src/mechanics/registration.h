#pragma once
// The vehicle mechanics and animator parts.

void registerMechanicsTypes();

#pragma once
// Material switching, wraps and licence plates.

void registerAppearanceTypes();

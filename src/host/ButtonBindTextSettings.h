#pragma once
// Layout of a button's bound text, an authoring asset; nothing reads it.
#include <cstdint>

struct ButtonBindTextSettings {
    float xOffset = 0.35f;
    int32_t fontSize = 120;
    int32_t width = 1;
    int32_t heigh = 1;
    float scale = 0.001f;
};

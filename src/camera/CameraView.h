#pragma once
// The view controllers' view numbers and where the camera is, shared by both generations.
#include <cstdint>

// The index of the view's virtual camera in camerasVirtuals.
enum class CameraView : int32_t {
    outcartemp = 0,
    outcarnormal = 1,
    incarDirveSeat = 2,
    incarRow2 = 3,
    incarRow3 = 4,
    incarRow2L = 5,
};

enum class CameraPosState : int32_t { OutCar = 0, InCar = 1 };

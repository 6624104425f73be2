/*
 * Passes one size on to each of the dimension labels.
 */
#include "controls/LineControl.h"

#include "controls/CameraScale.h"

VZ_REGISTER(LineControl, "LineControl", VZ_FIELDS(t, S))

void LineControl::SetText(float i) {
    for (const vz::Ref<CameraScale>& label : S) label->SetTextScale(i);
}

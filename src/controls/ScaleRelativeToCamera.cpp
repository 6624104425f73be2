#include "controls/ScaleRelativeToCamera.h"

#include <algorithm>

#include "platform/camera.h"

VZ_REGISTER(ScaleRelativeToCamera, "ScaleRelativeToCamera", describe(t))

void ScaleRelativeToCamera::onCreate() {
    if (!m_Camera) m_Camera = vz::Camera::main(engine());
    m_InitialScale = object().localScale();
}

void ScaleRelativeToCamera::Scale() {
    scaleByDepth();
}

void ScaleRelativeToCamera::scaleByDepth() {
    if (!m_Camera) return;
    const vz::Object& eye = m_Camera->object();
    const float depth = vz::dot(eye.forward().normalized(), object().position() - eye.position());
    // The lower bound first, then the upper: a range set upside down gives the upper bound.
    const float k = std::min(std::max(m_ScaleFactor * depth, m_ClampValues.x), m_ClampValues.y);
    object().setLocalScale(m_InitialScale * k);
}

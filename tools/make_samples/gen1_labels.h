#pragma once
// Labels, markers, dimension lines and sensor effects of the first-generation showroom, and the
// web-style billboard markers any scene may carry.
#include "package.h"
#include "scene_node.h"

namespace samples {

struct Gen1Labels {
    const SceneNode* lines;  // LineControl: the dimension-line labels
    const SceneNode* radar;  // LeidaParticle: radar and ultrasonic effects
};

// The sprites the labels, markers and sensor effects show; once per package.
void addLabelSprites(Package& pkg);
// "Labels" (camera-facing markers and labels, dimension lines with their labels) and "Sensors"
// (the radar and ultrasonic particle effects, stopped at start).
Gen1Labels buildGen1Labels(Package& pkg, SceneGraph& scene);
// "WebMarkers" under root: three markers that turn to the eye and keep their screen size when
// asked (my.vzweb.BillboardButtons beside ScaleRelativeToCamera), placed round the sample
// vehicle. They show the sprite "MarkerDot": the package needs addLabelSprites.
SceneNode& addWebBillboardMarkers(SceneNode& root);

}  // namespace samples

#pragma once
// The built-in demo scene "Demo": a car with a left-front door on its hinge.
//
//   Car              DemoReporter
//     Body
//     DoorLF         DemoDoor (the hinge: the door swings about its origin)
//       Panel
//         Window
//     ChargeCable    inactive

namespace vzviewer {

// Registers the scene with the engine's built-in scenes and its component types with the
// registry; calling it again changes nothing.
void registerDemoScene();

}  // namespace vzviewer

#pragma once
// The host shell: the command surfaces, the scene loader with the base scene, the state cache,
// the host cycle receiver and the test panels.

void registerHostTypes();

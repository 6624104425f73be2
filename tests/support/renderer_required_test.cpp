// The renderer backend and the preview window are compiled in only where their libraries were
// found, and their tests with them: a build without either must not pass a run that requires
// the renderer.
#include "support/renderer_required.h"

namespace {

#if !defined(VZ_RENDER_FILAMENT) || !defined(VZVIEWER_WINDOW)
TEST(RendererRequired, TheRendererAndWindowTestsAreBuilt) {
    VZ_NEEDS_RENDERER("built without the Filament renderer or the preview window");
}
#endif

}  // namespace

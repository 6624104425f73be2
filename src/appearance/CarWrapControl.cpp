/*
 * Builds the film pieces at start and later shows or hides them together through isShow.
 * LoadUVTexture starts a routine that waits for the image, puts it into carWrapMat and sets the
 * flag, which showWraps then passes to the pieces.
 */
#include "appearance/CarWrapControl.h"

#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/texture_loader.h"

VZ_REGISTER(CarWrapControl, "CarWrapControl", VZ_FIELDS(t, carPhysics); VZ_FIELDS(t, carWrapMat);
            VZ_FIELDS(t, carWraps); VZ_FIELDS(t, wrapsPos); VZ_FIELDS(t, wrapsRot);
            VZ_FIELDS(t, wrapsScale); VZ_OPS(t, LoadUVTexture))

void CarWrapControl::InitCarWraps() {
    const auto& nodes = carPhysics->carWrapsNode;
    if (nodes.empty()) return;
    // Every node gets a slot, null at first, so a skipped node does not shift the later indices
    // and showWraps can pass over it.
    wraps.assign(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        vz::Object* node = nodes[i].get();
        // A carWraps list shorter than the node list aborts here, whereas an empty entry is only
        // logged and skipped.
        vz::Object* original = vz::checked(carWraps, i).get();
        if (!node || !original) {
            engine().log().info("缺少预制体或挂载节点");
            continue;
        }
        vz::Object& piece = engine().instantiate(*original, node);
        piece.setLocalPosition(vz::checked(wrapsPos, i));
        piece.setLocalEulerAngles(vz::checked(wrapsRot, i));
        piece.setLocalScale(vz::checked(wrapsScale, i));
        wraps[i] = &piece;
        piece.setActive(isShow);
    }
}

void CarWrapControl::LoadUVTexture(const std::string& filePath) {
    if (filePath.empty()) {
        engine().log().error("file empty:" + filePath);
        isShow = false;
        showWraps();
        return;
    }
    StartRoutine(loadTexture("file://" + filePath));
}

// The uri is taken by value because the routine outlives the call that built the string; a
// reference would dangle after the first wait.
vz::Routine CarWrapControl::loadTexture(std::string uri) {
    auto request = engine().textureLoader().load(uri);
    while (!request->isDone()) co_await vz::NextFrame{};
    if (request->texture()) {
        carWrapMat->setTexture("_MainTex", request->texture());
        isShow = true;
    } else {
        // The film keeps its previous texture after a failed load; only the pieces are hidden.
        engine().log().error("load error: " + uri + request->error());
        isShow = false;
    }
    showWraps();
}

void CarWrapControl::showWraps() {
    for (auto& piece : wraps)
        if (piece) piece->setActive(isShow);
}

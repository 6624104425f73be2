/*
 * Logs an error and, where a text is set, shows it until a routine hides it.
 */
#include "base/CarBase.h"

#include "platform/engine.h"
#include "platform/log.h"

void CarBase::LogError(const std::string& msg) {
    engine().log().error(msg);
    if (!error) return;
    error->text = msg;
    error->object().setActive(true);
    StartRoutine(hideErrorLater(&error->object()));
}

vz::Routine CarBase::hideErrorLater(vz::Ref<vz::Object> textObject) {
    co_await vz::WaitForSeconds{4};
    // Tested after the wait, as the object may have gone in the meantime.
    if (textObject) textObject->setActive(false);
}

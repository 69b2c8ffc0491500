/*
 * Shows one message at a time and hides it by a deadline that Update polls. ShowToast sets hideAt_
 * and Update resets it to -1, where negative means no hide is pending.
 */
#include "ads/toast_handler.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

void ToastHandler::Awake() {
    if (!Instance) Instance = this;
    if (dd::GameObject* o = line.get()) o->SetActive(false);
}

void ToastHandler::OnDestroy() {
    // Destroying a second handler must not clear the first one's registration.
    if (Instance.get() == this) Instance = nullptr;
}

void ToastHandler::ShowToast(const std::string& msg) {
    dd::report::Line("toast " + msg);
    if (dd::Text* t = lineText.get()) t->text = msg;
    dd::GameObject* o = line.get();
    if (!o) return;
    o->SetActive(false);
    o->SetActive(true);
    // Shown at 10 s with the default 2.5, it hides on the first update at or after 12.5.
    hideAt_ = dd::Time::unscaledTime() + showSeconds;
}

bool ToastHandler::IsShowing() const {
    dd::GameObject* o = line.get();
    return o && o->activeSelf();
}

void ToastHandler::Update() {
    if (hideAt_ < 0 || dd::Time::unscaledTime() < hideAt_) return;
    hideAt_ = -1;
    if (dd::GameObject* o = line.get()) o->SetActive(false);
}

#pragma once
// The toast line: one short message shown over every scene for a few seconds. It lives on the
// launch scene's persistent canvas, so a message shown just before a scene change stays up.
//
// `line` is the object that is shown (hidden when the handler is created); `lineText` its text.
// Each message hides the line and shows it again at once, so the appearance animation a scene
// puts on the line (it runs when the line is enabled) restarts for every message. The line hides
// itself `showSeconds` of unscaled time later (a paused game still sees its toast go). Main thread.
#include <string>

#include "platform/core/component.h"

namespace dd {
class Text;
}

class ToastHandler : public dd::Component {
public:
    static inline dd::Ref<ToastHandler> Instance;

    dd::ObjectRef line;
    dd::Ref<dd::Text> lineText;
    float showSeconds = 2.5f;

    // Shows `msg` now, replacing a message still up. Reports "toast <msg>".
    void ShowToast(const std::string& msg);
    bool IsShowing() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double hideAt_ = -1;
};

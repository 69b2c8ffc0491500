#pragma once
// The settings page's back button.
#include "platform/core/component.h"

class SettingsPage : public dd::Component {
public:
    // Hides the settings page (this component's own object).
    void BackClicked();
};

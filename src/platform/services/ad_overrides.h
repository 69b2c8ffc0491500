#pragma once
// Live overrides of the sandbox ad network's settings, for the command line's --ads and a
// script's "ads fill|nofill" step. The sandbox reads them at every request, so a change applies to
// the next request. Main thread only.
#include <optional>

namespace dd::services {

struct AdOverrides {
    std::optional<float> fillRate;  // 1 every request fills, 0 none does
    bool flaky = false;             // add the settings' error mix even where they have none
};

AdOverrides& AdOverride();

}  // namespace dd::services

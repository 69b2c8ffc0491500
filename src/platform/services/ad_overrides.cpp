/*
 * Keeps one process-wide settings object, built with its defaults on first use.
 */
#include "platform/services/ad_overrides.h"

namespace dd::services {

AdOverrides& AdOverride() {
    static AdOverrides overrides;
    return overrides;
}

}  // namespace dd::services

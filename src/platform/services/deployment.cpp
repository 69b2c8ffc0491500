#include "platform/services/deployment.h"

namespace dd::services {

const DeploymentSettings& Deployment() {
    static const DeploymentSettings settings;  // the file is read here once its loader lands
    return settings;
}

}  // namespace dd::services

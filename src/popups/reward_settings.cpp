#include "popups/reward_settings.h"

#include <utility>

namespace {
RewardSettings& Stored() {
    static RewardSettings settings;
    return settings;
}
}  // namespace

const RewardSettings& Rewards() { return Stored(); }

void SetRewards(RewardSettings settings) { Stored() = std::move(settings); }

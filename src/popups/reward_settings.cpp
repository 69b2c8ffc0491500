/*
 * Keeps one stored set of coin amounts and one optional source function, and answers each request
 * from the source when one is installed.
 */
#include "popups/reward_settings.h"

#include <utility>

namespace {
RewardSettings& Stored() {
    static RewardSettings settings;
    return settings;
}
RewardSettingsSource& Source() {
    static RewardSettingsSource source;
    return source;
}
}  // namespace

RewardSettings Rewards() {
    return Source() ? Source()() : Stored();
}

void SetRewards(RewardSettings settings) {
    Stored() = std::move(settings);
}

void SetRewardSettingsSource(RewardSettingsSource source) {
    Source() = std::move(source);
}

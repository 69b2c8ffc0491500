#include "ads/ad_manager.h"

#include "platform/core/log.h"

void AdManager::RunActions(PageType page, int level, int score) {
    dd::log::Info("---- page ", int(page), " level ", level, " score ", score);
}

void AdManager::RunActions(Actiontype action, int level, int score) {
    dd::log::Info("---- action ", int(action), " level ", level, " score ", score);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {
    dd::log::Info("RRRR reward video requested");
}

void AdManager::ShowToast(std::string msg) {
    dd::log::Info("---- toast ", msg);
}

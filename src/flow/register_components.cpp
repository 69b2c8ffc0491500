/*
 * Ties the names used in scene files to C++ members: Record describes a plain struct, Type a
 * component, Field a value a scene can set and Method a handler a scene can bind. The strings are
 * the contract with the scenes. Renaming a C++ member needs only its pointer changed here, while
 * changing a string cuts off the scenes that still use the old one. Engine callbacks such as
 * Awake, Start and Update are not listed, because they are virtual overrides and need no binding
 * by name.
 */
#include "flow/register_components.h"

#include "flow/audio_settings.h"
#include "flow/coin_display.h"
#include "flow/game_manager.h"
#include "flow/level_display.h"
#include "flow/level_fail_page.h"
#include "flow/level_hint.h"
#include "flow/loader.h"
#include "flow/logo.h"
#include "flow/main_menu.h"
#include "flow/menu_page.h"
#include "flow/result_stars.h"
#include "flow/settings_page.h"
#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"

void RegisterFlowComponents(dd::ComponentRegistry& reg) {
    // Wallet is a plain struct and not a component, so it gets a Record; GameManager's "wallet"
    // field below is registered separately.
    reg.Record<GameManager::Wallet>("Wallet").Field("money", &GameManager::Wallet::money);

    // The goal percentage starts at 1 while levelGoal may be 0. NextLevel and GetReward are also
    // called straight from UIManager, so a change to either reaches both the scene bindings and
    // that code.
    reg.Type<GameManager>("GameManager")
        .Field("level", &GameManager::level)
        .Field("levelGoal", &GameManager::levelGoal, dd::FieldRange::Within(0, 10000))
        .Field("goalPercent", &GameManager::goalPercent, dd::FieldRange::Within(1, 100))
        .Field("autoBalls", &GameManager::autoBalls)
        .Field("wallet", &GameManager::wallet)
        .Method("Reload", &GameManager::Reload)
        .Method("Home", &GameManager::Home)
        .Method("NextLevel", &GameManager::NextLevel)
        .Method("GetReward", &GameManager::GetReward)
        .Method("PlayerLost", &GameManager::PlayerLost)
        .Method("CloseGame", &GameManager::CloseGame);
    // NextLevel and Restart use no state of the Loader object itself: one goes through
    // LoadUnlockedLevel, the other through the engine's scene manager.
    reg.Type<Loader>("Loader")
        .Method("NextLevel", &Loader::NextLevel)
        .Method("Restart", &Loader::Restart);
    // The logo reference is not offered as a field, because it is looked up by tag when the
    // controller is created and is not set by a scene.
    reg.Type<Logo>("Logo").Method("Remove", &Logo::Remove);
    reg.Type<MainMenu>("MainMenu")
        .Method("StartBtnClick", &MainMenu::StartBtnClick)
        .Method("LastLevel", &MainMenu::LastLevel);
    // Registered by name alone: a scene can place this component but has nothing to set or bind on
    // it.
    reg.Type<LevelDisplay>("LevelDisplay");
    reg.Type<LevelHint>("LevelHint").Field("key", &LevelHint::key);
    // The star count `shown` stays out, since OnEnable works it out again at each showing; a scene
    // supplies only the three texts and the two colours.
    reg.Type<ResultStars>("ResultStars")
        .Field("star1", &ResultStars::star1)
        .Field("star2", &ResultStars::star2)
        .Field("star3", &ResultStars::star3)
        .Field("onColor", &ResultStars::onColor)
        .Field("offColor", &ResultStars::offColor);
    // Some of these handlers take an argument: the win panel an int, the reward results a bool.
    // CALL_LFAD is not bound because ShowLevelFail starts it by timer, and reward1 and reward2 are
    // run-time flags that a scene does not set. "levelCompletdText" has to keep this exact
    // spelling to match the scenes.
    reg.Type<UIManager>("UIManager")
        .Field("gameOverAnim", &UIManager::gameOverAnim)
        .Field("collectedPointsText", &UIManager::collectedPointsText)
        .Field("levelCompletdText", &UIManager::levelCompletdText)
        .Field("menuAnim", &UIManager::menuAnim)
        .Field("LfPanel", &UIManager::LfPanel)
        .Method("ShowWinPanel", &UIManager::ShowWinPanel)
        .Method("ShowLostPanel", &UIManager::ShowLostPanel)
        .Method("HideMenu", &UIManager::HideMenu)
        .Method("Next", &UIManager::Next)
        .Method("NextRewarded", &UIManager::NextRewarded)
        .Method("MoneyForVideoAds", &UIManager::MoneyForVideoAds)
        .Method("GetReward", &UIManager::GetReward)
        .Method("GetReward2", &UIManager::GetReward2)
        .Method("ShowLevelFail", &UIManager::ShowLevelFail);
    reg.Type<LevelFailPage>("LevelFailPage")
        .Field("titleText", &LevelFailPage::titleText)
        .Field("countText", &LevelFailPage::countText)
        .Method("SkipClicked", &LevelFailPage::SkipClicked);
    // countTime and flyCoins may be 0, while coinSize starts at 1.
    reg.Type<CoinDisplay>("CoinDisplay")
        .Field("moneyText", &CoinDisplay::moneyText)
        .Field("countTime", &CoinDisplay::countTime, dd::FieldRange::Within(0, 10))
        .Field("flyCoins", &CoinDisplay::flyCoins, dd::FieldRange::Within(0, 40))
        .Field("coinSize", &CoinDisplay::coinSize, dd::FieldRange::Within(1, 400))
        .Field("coinColor", &CoinDisplay::coinColor);
    reg.Type<MenuPage>("MenuPage")
        .Field("Btn_store", &MenuPage::Btn_store)
        .Field("StorePanel", &MenuPage::StorePanel)
        .Method("StoreClicked", &MenuPage::StoreClicked)
        .Method("Btnsound", &MenuPage::Btnsound);
    reg.Type<SettingsPage>("SettingsPage")
        .Field("RemindersLabel", &SettingsPage::RemindersLabel)
        .Field("confirm", &SettingsPage::confirm)
        .Method("RemindersClicked", &SettingsPage::RemindersClicked)
        .Method("FullScreenClicked", &SettingsPage::FullScreenClicked)
        .Method("BackClicked", &SettingsPage::BackClicked)
        .Method("PrivacyClicked", &SettingsPage::PrivacyClicked)
        .Method("ResetClicked", &SettingsPage::ResetClicked)
        .Method("ConfirmReset", &SettingsPage::ConfirmReset)
        .Method("CancelReset", &SettingsPage::CancelReset);
    // failSound and tapSound are fields, yet Fail and Tap are not bound: UIManager calls Fail from
    // ShowLevelFail, and the button-press hook set in Awake calls Tap. musicVolume is a fraction
    // from 0 to 1 that ducking scales further, so 0.3 falls to 0.105 under an effect at full
    // volume.
    reg.Type<SoundManager>("SoundManager")
        .Field("sfxSource", &SoundManager::sfxSource)
        .Field("musicSource", &SoundManager::musicSource)
        .Field("winSound", &SoundManager::winSound)
        .Field("ballSound", &SoundManager::ballSound)
        .Field("hitSound", &SoundManager::hitSound)
        .Field("failSound", &SoundManager::failSound)
        .Field("tapSound", &SoundManager::tapSound)
        .Field("musicVolume", &SoundManager::musicVolume, dd::FieldRange::Within(0, 1))
        .Method("Win", &SoundManager::Win)
        .Method("Ball", &SoundManager::Ball)
        .Method("Hit", &SoundManager::Hit);
    reg.Type<AudioSettings>("AudioSettings")
        .Field("on", &AudioSettings::on)
        .Field("off", &AudioSettings::off)
        .Field("TxtSound", &AudioSettings::TxtSound)
        .Method("CheckSoundStatus", &AudioSettings::CheckSoundStatus)
        .Method("SoundClicked", &AudioSettings::SoundClicked)
        .Method("ChangeSettings", &AudioSettings::ChangeSettings);
    reg.Type<MusicSettings>("MusicSettings")
        .Field("on", &MusicSettings::on)
        .Field("off", &MusicSettings::off)
        .Field("TxtMusic", &MusicSettings::TxtMusic)
        .Method("CheckMusicStatus", &MusicSettings::CheckMusicStatus)
        .Method("MusicClicked", &MusicSettings::MusicClicked);
}

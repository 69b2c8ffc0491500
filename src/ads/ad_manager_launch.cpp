// The advertising manager's life and the launch: creation, the loading screen with its creeping
// bar, the menu load and the launch action.
#include <climits>
#include <string>

#include "ads/ad_manager.h"
#include "ads/show_object.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report_line.h"
#include "platform/core/saturate.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/services/deployment.h"
#include "platform/ui/widgets.h"

namespace {

// Supplies the file name in MenuAdUrl, so the order must match GameCategory; a value out of range
// falls back to "Other".
const char* CategoryName(AdManager::GameCategory c) {
    static const char* names[] = {"Driving", "Simulation", "Action", "Racing",
                                  "Casual",  "Tapping",    "Match3", "Other"};
    size_t i = size_t(c);
    return i < std::size(names) ? names[i] : "Other";
}

}  // namespace

void AdManager::Awake() {
    dd::log::Info("--------- AdManager Awake");
    if (instance && instance.get() != this) {  // the launch scene loaded again: one manager only
        // This duplicate never becomes `instance`. OnEnable, Start and OnDestroy compare against
        // it, so the duplicate neither starts a launch nor clears the live manager's registration.
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    gameObject().engine().DontDestroyOnLoad(&gameObject());

    std::vector<std::string> problems;
    const std::string& deploymentError = dd::services::Deployment().loadError;
    if (!deploymentError.empty()) {
        dd::log::Problem("AD SETTINGS: ", deploymentError, "; ads are off for this run");
        // A default record stands in for the settings file, which is not read at all in this case.
        M_Ad_Configs = Ad_Configs{};
    } else {
        std::filesystem::path file(configsFile);
        // A relative name is resolved against the folder of AdConfigsFile(), not the working
        // directory.
        if (file.is_relative()) file = AdConfigsFile().parent_path() / file;
        M_Ad_Configs = LoadAdConfigs(file, &problems);
    }

    // Without a stored "Version" the loaded value gives way to "0".
    if (!dd::PlayerPrefs::HasKey("Version")) M_Ad_Configs.CurrentVersion = "0";
    instance = this;
    dd::log::SetEnabled(M_Ad_Configs.IsDebugOn == 1 || forceLogOn);
    M_Ad_Configs.LastAdShownTime = -float(M_Ad_Configs.AdDelay);
    std::string host = dd::services::Deployment().promotionHost;
    // A host with or without its final slash gives the same address. An empty host stays empty,
    // leaving just "PromotionXmls/Casual.xml" for the Casual category.
    if (!host.empty() && host.back() != '/') host += '/';
    M_Ad_Configs.MenuAdUrl = host + "PromotionXmls/" + CategoryName(Game_Category) + ".xml";
    // Must come after the settings are loaded, since it overwrites two of their lists.
    InitValues();
}

void AdManager::OnEnable() {
    if (instance.get() != this) return;
    dd::SceneManager& scenes = gameObject().engine().scenes();
    // The listener tests its Ref on each call, so it does nothing once the manager is gone. The
    // token is kept for OnDisable to remove it.
    sceneLoadedToken_ = scenes.sceneLoaded.Add([ref = dd::Ref<AdManager>(this)](dd::Scene s) {
        if (ref) ref->OnSceneLoaded(s);
    });
    sceneFailedToken_ = scenes.sceneLoadFailed.Add(
        [ref = dd::Ref<AdManager>(this)](const std::string&, const std::string&) {
            if (ref) ref->ShowToast(kSceneNotLoaded);
        });
}

void AdManager::OnDisable() {
    dd::SceneManager& scenes = gameObject().engine().scenes();
    // A token of 0 means nothing was registered, as with a duplicate manager; zeroing both
    // afterwards makes a second OnDisable harmless.
    if (sceneLoadedToken_) scenes.sceneLoaded.Remove(sceneLoadedToken_);
    if (sceneFailedToken_) scenes.sceneLoadFailed.Remove(sceneFailedToken_);
    sceneLoadedToken_ = sceneFailedToken_ = 0;
}

void AdManager::OnDestroy() {
    if (instance.get() != this) return;
    // The settings record goes with the manager that holds it.
    dd::log::Info("************* OnDisable");
    dd::log::Info("************ OnDestroy");
    instance = nullptr;
}

void AdManager::Start() {
    if (instance.get() != this) return;
    dd::log::Error("AdManager Start");
    dd::services::App().SetScreenSleep(false);
    // Puts the rotation positions in place before the menu load starts, and so before pages and
    // actions ask for ads.
    SetInitialAdIndex();
    // The point up to which the bar creeps by itself, somewhere from 30 to 70 percent.
    DummyLoadingvalue = dd::Random::Range(0.3f, 0.7f);
    DummyLoadingPercentage = 0;
    FinalLoadingPercentage = 0;
    ShowObject(Loading, true);
    LoadFirstScene();
    // The member keeps the count from before this launch while the stored one moves on: a first
    // run reads 0 and stores 1.
    SessionCount = dd::PlayerPrefs::GetInt("SessionCount", 0);
    if (SessionCount == INT_MAX)
        dd::log::Warn("AdManager: \"SessionCount\" is at its highest; it stays there");
    dd::PlayerPrefs::SetInt("SessionCount", dd::SaturatingAdd(SessionCount, 1));
    gameObject().SetName("AdManager");
}

void AdManager::Update() {
    // Creeps by 0.001 per frame, so a target of 0.5 takes about 500 frames whatever their length.
    // It stops early once the real progress reaches the target.
    if (FinalLoadingPercentage < DummyLoadingvalue && DummyLoadingPercentage < DummyLoadingvalue) {
        DummyLoadingPercentage += 0.001f;
        ShowLoadingText(DummyLoadingPercentage);
    }
}

void AdManager::ShowLoadingText(float progress) {
    if (dd::Text* t = LoadingTxt.get())
        t->text = "Loading " + std::to_string(int(progress * 100)) + "%";
    if (dd::UIImage* bar = LoadingBar.get()) bar->fillAmount = progress;
}

void AdManager::LoadFirstScene() {
    dd::log::Error("LoadFirstscene 1111111");
    // Hidden first so that the early return for a loaded menu leaves no loading screen up.
    ShowObject(Loading, false);
    if (IsMenuLoaded) return;
    dd::log::Error("LoadFirstscene 2222");
    ShowObject(Loading, true);
    // Stops a routine still in its wait, so two of them cannot each start a menu load.
    if (OpenMenuRoutine) StopRoutine(OpenMenuRoutine);
    dd::log::Error(MenuAdTexture ? "LoadFirstscene 333333" : "LoadFirstscene 444444");
    OpenMenuRoutine = StartRoutine(OpenMenuScene(0, false));
}

dd::Routine AdManager::OpenMenuScene(float waitTime, bool) {
    dd::log::Error("openmenuscene waitTime=", waitTime);
    co_await dd::WaitForSeconds(waitTime);
    // The handle is cleared once the wait is over, so LoadFirstScene will not try to stop a
    // routine that is past it.
    OpenMenuRoutine = {};
    if (IsMenuLoaded) co_return;
    dd::log::Error("------------- LoadScene call");
    StartRoutine(LoadScene());
    // Set when the load is started, not when it ends. A retry therefore goes straight to
    // LoadScene, as this routine would return early.
    IsMenuLoaded = true;
}

dd::Routine AdManager::LoadScene() {
    co_await dd::NextFrame();
    dd::SceneManager& scenes = gameObject().engine().scenes();
    // Index 1 of the build list is the menu, the same entry named in the error below.
    std::shared_ptr<dd::AsyncOperation> load = scenes.LoadSceneAsync(1);
    if (!load) co_return;
    dd::log::Info("Pro :", load->progress);
    while (!load->isDone && !load->failed) {
        FinalLoadingPercentage = load->progress;
        // Real progress takes over only above the creep target, so the bar does not fall back:
        // with a target of 0.5, progress 0.3 leaves the creep running and 0.6 shows 60 percent.
        if (FinalLoadingPercentage > DummyLoadingvalue) ShowLoadingText(FinalLoadingPercentage);
        co_await dd::NextFrame();
    }
    FinalLoadingPercentage = 1;  // done: the bar stops creeping behind the hidden screen
    // A load replaced by another scene is no failure: that scene is up.
    if (load->failed && scenes.GetActiveScene().buildIndex <= 0)
        ShowMenuLoadError(scenes.buildList().size() > 1 ? scenes.buildList()[1] : "(none)",
                          load->error);
}

void AdManager::ShowMenuLoadError(const std::string& scene, const std::string& reason) {
    // Arms RetryMenuLoad, which ignores calls while this is false.
    menuLoadFailed_ = true;
    dd::log::Problem("LAUNCH: the menu scene '", scene, "' did not load: ", reason);
    dd::report::Line("load failed " + scene);
    if (dd::Text* t = LoadingTxt.get()) t->gameObject().SetActive(false);
    if (dd::Text* t = LoadingErrorTxt.get()) t->text = "The game could not load its menu.";
    ShowObject(Loading, true);
    ShowObject(LoadingError, true);
}

void AdManager::RetryMenuLoad() {
    if (!menuLoadFailed_) return;
    // Cleared at once, so a second press during the new load does not start another.
    menuLoadFailed_ = false;
    ShowObject(LoadingError, false);
    if (dd::Text* t = LoadingTxt.get()) t->gameObject().SetActive(true);
    // Both must go back to 0: LoadScene left FinalLoadingPercentage at 1, which would keep Update
    // from creeping again.
    DummyLoadingPercentage = FinalLoadingPercentage = 0;
    ShowLoadingText(0);
    StartRoutine(LoadScene());
}

void AdManager::OnSceneLoaded(dd::Scene scene) {
    // The launch scene has index 0 and is passed over. The flag limits the rest to the first real
    // scene, so later loads neither touch the loading screen nor schedule another launch ad.
    if (scene.buildIndex < 1 || IsLaunchAdChecked) return;
    ShowObject(Loading, false);
    // Lifts the hold that SetDefaultValues put on the banner.
    IsForceHideBannerAd = false;
    Invoke(&AdManager::CallForLaunchAd, 3);
    IsLaunchAdChecked = true;
}

// Goes through the ordinary action path, so outside on-demand mode it can also trigger the first
// rewarded request before the interstitial is considered.
void AdManager::CallForLaunchAd() {
    RunActions(Actiontype::Launch_Ad, 1, 0);
}

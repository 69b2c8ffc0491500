// The level's panels, the skip page, coin displays and the sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>

#include "flow/audio_settings.h"
#include "flow/coin_display.h"
#include "flow/level_fail_page.h"
#include "flow/level_scenes.h"
#include "flow/pref_handler.h"
#include "flow/settings_page.h"
#include "gameplay/level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/silent_audio.h"
#include "platform/prefs/persist.h"
#include "platform/services/app.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

using namespace level_test;

namespace {
// A level scene "lvl N" with a game manager and the panel manager; the menu is "Loader".
class PanelsTest : public LevelTest {
protected:
    CodeScenes source;

    void SetUp() override {
        LevelTest::SetUp();
        std::vector<std::string> build{"Loader"};
        source.scenes["Loader"] = [](dd::Engine&) {};
        for (int n = 1; n <= 11; ++n) {
            build.push_back("lvl " + std::to_string(n));
            // The builder captures nothing, so the eleven levels have the same contents; what
            // tells them apart is the scene name and the static current level.
            source.scenes[build.back()] = [](dd::Engine& e) {
                e.CreateObject("GameManager")->AddComponent<GameManager>();
                // The panel tree is built unfinished so that its animator and both texts are
                // assigned before the panel manager wakes in FinishBuilding.
                dd::GameObject* ui = e.CreateObjectForBuilding("UI");
                auto* panels = ui->AddComponent<UIManager>();
                panels->gameOverAnim = ui->AddComponent<dd::Animator>();
                panels->collectedPointsText =
                    e.CreateObject("Points", &ui->transform())->AddComponent<dd::Text>();
                panels->levelCompletdText =
                    e.CreateObject("Title", &ui->transform())->AddComponent<dd::Text>();
                e.FinishBuilding(*ui);
                e.CreateObject("LF Page")->AddComponent<LevelFailPage>();
            };
        }
        engine.scenes().SetSource(&source);
        engine.scenes().SetBuildList(build);
    }

    // Starts level `n` with `n` as the highest unlocked level, as the menu's play does.
    void StartLevel(int n) {
        // Setting both values puts level `n` at the frontier, so a win in it unlocks n + 1 and
        // Next has somewhere new to go.
        PrefHandler::SetTotalUnlockedLevels(n);
        GameManager::Currentlevel = n;
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(LevelSceneName(n), error)) << error;
        Frame();
    }
    std::string Scene() { return engine.scenes().GetActiveScene().name; }
    GameManager& Manager() { return *GameManager::Instance(); }
    UIManager& Panels() { return *UIManager::instance; }
};
}  // namespace

TEST_F(PanelsTest, AWinShowsCoinsAndTitleAndNextPaysThemAndMovesOn) {
    StartLevel(4);
    // The test never calls the panels itself: the win event carries the 9 to them, and they write
    // the coin line, the title and the animator's flag.
    Manager().PlayerWon(9);
    EXPECT_TRUE(Panels().gameOverAnim->GetBool("Win"));
    EXPECT_FALSE(Panels().gameOverAnim->GetBool("Lose"));
    EXPECT_EQ(Panels().collectedPointsText->text, "+9");
    EXPECT_EQ(Panels().levelCompletdText->text, "Level 4 completed!");

    // Next pays the plain reward of 9 on top of 50000. The win has already unlocked level 5, which
    // is the scene it then loads.
    Panels().Next();
    Frame();
    EXPECT_EQ(Scene(), "lvl 5");
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 50009);  // saved when the old manager went
}

// The won card shows only once the won level is kept: it is stored before the win is announced,
// and the card waits while the copy (a page's, to IndexedDB) is under way; a copy that never
// finishes holds it for kWinSaveWaitSeconds at most.
TEST_F(PanelsTest, TheWonCardWaitsUntilTheWonLevelIsKept) {
    for (bool copyFinishes : {true, false}) {
        SCOPED_TRACE(copyFinishes ? "the copy finishes" : "the copy never answers");
        bool saved = false;
        dd::prefs_persist::SetSavedForTest([&saved] { return saved; });
        StartLevel(4);
        int storedAtTheWin = 0;
        int token = GameManager::OnWin.Add(
            [&](int) { storedAtTheWin = PrefHandler::TotalUnlockedLevels(); });
        Manager().PlayerWon(9);
        GameManager::OnWin.Remove(token);
        EXPECT_EQ(storedAtTheWin, 5);
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_FALSE(Panels().gameOverAnim->GetBool("Win"));
        if (copyFinishes) {
            saved = true;
            Frame();
        } else {
            RunFor(UIManager::kWinSaveWaitSeconds + 0.1f);
        }
        EXPECT_TRUE(Panels().gameOverAnim->GetBool("Win"));
        EXPECT_EQ(Panels().collectedPointsText->text, "+9");
        dd::prefs_persist::SetSavedForTest(nullptr);
    }
}

TEST_F(PanelsTest, ADisabledPanelManagerMissesTheOutcome) {
    StartLevel(2);
    // A disabled panel manager no longer hears the win event. The level is still won, but the flag
    // stays false and the coin line stays empty.
    Panels().SetEnabled(false);
    Manager().PlayerWon(3);
    EXPECT_FALSE(Panels().gameOverAnim->GetBool("Win"));
    EXPECT_EQ(Panels().collectedPointsText->text, "");
}

TEST_F(PanelsTest, VideoRewardsOnTheResultPanelPayOnlyWhenWatched) {
    FakeAds* ads = MakeAds();
    // StartLevel replaces the scene, so the fake must be made persistent first. Otherwise it would
    // be destroyed with the old scene and `ads` would dangle.
    engine.DontDestroyOnLoad(&ads->gameObject());
    StartLevel(3);
    Manager().PlayerWon(10);
    Panels().MoneyForVideoAds();
    // The two flags remember which reward the running video is for: reward2 for the coins alone,
    // reward1 for the coins with the next level. The answer comes later and is paid by them.
    EXPECT_TRUE(Panels().reward2);
    ads->Answer(false);
    EXPECT_EQ(Manager().wallet.Money(), 50000);
    Panels().MoneyForVideoAds();
    // A watched video pays ten times the collected balls, 10 × 10 = 100. The unwatched one before
    // it paid nothing, so the balance is 50100 and not 50200.
    ads->Answer(true);
    EXPECT_EQ(Manager().wallet.Money(), 50100);

    Panels().NextRewarded();  // × 5 coins and the next level
    EXPECT_TRUE(Panels().reward1);
    // Asking for the other reward must clear the earlier flag, or this answer would pay both.
    // 50100 plus 10 × 5 gives the 50150 stored below.
    EXPECT_FALSE(Panels().reward2);
    ads->Answer(true);
    Frame();
    EXPECT_EQ(Scene(), "lvl 4");
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 50150);
}

TEST_F(PanelsTest, TheFailedPageSaysWhyAndHowManyReachedTheContainerOfHowManyNeeded) {
    StartLevel(2);
    dd::GameObject* page = &LevelFailPage::Instance->gameObject();
    auto* title = engine.CreateObject("Title", &page->transform())->AddComponent<dd::Text>();
    auto* count = engine.CreateObject("Count", &page->transform())->AddComponent<dd::Text>();
    LevelFailPage::Instance->titleText = title;
    LevelFailPage::Instance->countText = count;
    Manager().levelGoal = 8;
    struct Case {
        int lost, collected;
        const char *title, *count;
    };
    for (const Case& c : {Case{0, 2, "Out of balls!", "2 in the container, 8 needed"},
                          Case{3, 5, "Too many balls lost!", "5 in the container, 8 needed"}}) {
        UIManager::count = c.lost;
        FailCollider::BowlCollectedCount = c.collected;
        page->SetActive(false);
        page->SetActive(true);  // the failed panel shows
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(count->text, c.count);
    }
}

TEST_F(PanelsTest, SkippingAfterAWatchedVideoUnlocksAndLoadsTheNextLevel) {
    StartLevel(6);
    LevelFailPage::Instance->SkipClicked();  // no advertising manager: nothing happens
    Frame();
    EXPECT_EQ(Scene(), "lvl 6");

    FakeAds* ads = MakeAds();
    engine.DontDestroyOnLoad(&ads->gameObject());
    LevelFailPage::Instance->SkipClicked();
    ads->Answer(false);  // closed early
    Frame();
    EXPECT_EQ(Scene(), "lvl 6");
    EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), 6);

    LevelFailPage::Instance->SkipClicked();
    ads->Answer(true);
    Frame();
    EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), 7);
    EXPECT_EQ(Scene(), "lvl 7");
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money", 50000), 50000);  // no coins for a skip
}

TEST_F(PanelsTest, CoinDisplaysShowTheBalanceAndFollowEveryChangeWhileEnabled) {
    StartLevel(1);
    // The display is added before its text and its moneyText is never assigned here, so it has to
    // find the text on its own object. That works because waking is held back until
    // FinishBuilding.
    auto display = [&](const char* name) {
        dd::GameObject* o = engine.CreateObjectForBuilding(name);
        auto* coins = o->AddComponent<CoinDisplay>();
        o->AddComponent<dd::Text>();
        engine.FinishBuilding(*o);
        return coins;
    };
    CoinDisplay* a = display("Coins A");
    CoinDisplay* b = display("Coins B");
    EXPECT_EQ(a->moneyText->text, "50000$");

    Manager().wallet.SetMoney(1234);
    EXPECT_EQ(a->moneyText->text, "1234$");
    EXPECT_EQ(b->moneyText->text, "1234$");

    // An inactive display stops listening and keeps its last text: B still shows 1234$ while A
    // moves to 99$.
    b->gameObject().SetActive(false);
    Manager().wallet.SetMoney(99);
    EXPECT_EQ(a->moneyText->text, "99$");
    EXPECT_EQ(b->moneyText->text, "1234$");

    // A display made after the change has missed its event, so it must read the current balance
    // when it starts, and then follow later changes like the others.
    CoinDisplay* late = display("Coins C");
    EXPECT_EQ(late->moneyText->text, "99$");
    Manager().wallet.SetMoney(7);
    EXPECT_EQ(late->moneyText->text, "7$");
}

// Set to count, a display shows a gain as coins flying in and a count up as they land, and a
// purchase as a count down; the balance itself changes at once.
TEST_F(PanelsTest, ACountingCoinDisplayFliesCoinsInForAGainAndCountsDownForASpend) {
    StartLevel(1);
    dd::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<dd::Canvas>();
    dd::GameObject* o = engine.CreateObjectForBuilding("Coins", &canvas->transform());
    o->AddComponent<dd::RectTransform>()->sizeDelta = {330, 90};
    o->AddComponent<dd::Text>();
    auto* coins = o->AddComponent<CoinDisplay>();
    coins->countTime = 0.6f;
    coins->flyCoins = 8;
    engine.FinishBuilding(*o);
    Frame();
    EXPECT_EQ(coins->moneyText->text, "50000$");

    // The readings over time: never jumping back, ending on the balance.
    auto watch = [&](float seconds) {
        std::vector<int> shown;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Frame();
            shown.push_back(std::stoi(coins->moneyText->text));
        }
        return shown;
    };

    Manager().wallet.SetMoney(50300);
    EXPECT_EQ(coins->moneyText->text, "50000$") << "it counts as the coins land";
    ASSERT_EQ(coins->FlyingCoins().size(), 4u);  // one and one more per hundred, at most eight
    for (const dd::ObjectRef& c : coins->FlyingCoins()) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->transform().parent(), &canvas->transform()) << "over every page";
    }
    std::vector<int> up = watch(2);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_GT(std::count_if(up.begin(), up.end(), [](int v) { return v > 50000 && v < 50300; }), 5)
        << "counted, not jumped";
    EXPECT_EQ(up.back(), 50300);
    EXPECT_TRUE(coins->FlyingCoins().empty());
    EXPECT_EQ(Manager().wallet.Money(), 50300);

    Manager().wallet.SetMoney(49800);  // a purchase
    EXPECT_TRUE(coins->FlyingCoins().empty());
    std::vector<int> down = watch(1);
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    EXPECT_LT(down.front(), 50300) << "a spend counts down at once";
    EXPECT_EQ(down.back(), 49800);

    // Hidden mid-count, it shows the balance when it comes back and leaves no coin behind.
    Manager().wallet.SetMoney(52000);
    o->SetActive(false);
    Frame();
    EXPECT_TRUE(coins->FlyingCoins().empty());
    o->SetActive(true);
    EXPECT_EQ(coins->moneyText->text, "52000$");
}

TEST_F(PanelsTest, TheSoundSwitchStoresShowsAndAppliesItsState) {
    SoundManager* sound = MakeSoundManager();
    auto makeSwitch = [&] {
        dd::GameObject* o = engine.CreateObjectForBuilding("Switch");
        auto* sw = o->AddComponent<AudioSettings>();
        sw->on = engine.CreateObject("On", &o->transform());
        sw->off = engine.CreateObject("Off", &o->transform());
        sw->TxtSound = o->AddComponent<dd::Text>();
        engine.FinishBuilding(*o);
        return sw;
    };
    struct State {
        int stored;
        const char* text;
        bool onShown, offShown;
        float volume;
    };
    // Compares all the places the state shows in: the stored value, the label, the two icons and
    // the global listener volume, which must agree after each press.
    auto expect = [&](AudioSettings* sw, State s) {
        EXPECT_EQ(PrefHandler::SoundStatus(), s.stored);
        EXPECT_EQ(sw->TxtSound->text, s.text);
        EXPECT_EQ(sw->on->activeSelf(), s.onShown);
        EXPECT_EQ(sw->off->activeSelf(), s.offShown);
        EXPECT_EQ(dd::AudioListener::GetVolume(), s.volume);
    };

    AudioSettings* sw = makeSwitch();
    expect(sw, {1, "SOUND ON", true, false, 1});  // fresh install
    sw->SoundClicked();
    expect(sw, {0, "SOUND OFF", false, true, 0});
    sw->SoundClicked();
    expect(sw, {1, "SOUND ON", true, false, 1});

    // A damaged stored value shows neither state until pressed.
    PrefHandler::SetSoundStatus(5);
    AudioSettings* odd = makeSwitch();
    // Neither branch applies to 5, so the label is empty, both icons stay active as they were
    // created, and the volume keeps the 1 of the last press. A press turns 1 into 0 and any other
    // value tried here, 0 or 5, into 1.
    expect(odd, {5, "", true, true, 1});
    odd->SoundClicked();
    expect(odd, {1, "SOUND ON", true, false, 1});

    // The sound manager's own flag flips with ChangeSettings and is stored as "Sound".
    EXPECT_FALSE(sound->IsOn());  // "Sound" defaults to 0
    // One call flips two separately stored values: the sound manager's flag goes from 0 to 1,
    // while the switch's own status goes from 1 to 0, as the last check shows.
    sw->ChangeSettings();
    EXPECT_TRUE(sound->IsOn());
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Sound"), 1);
    expect(sw, {0, "SOUND OFF", false, true, 0});
}

// The music: on by default, a looping voice at the manager's music volume once its clip is made;
// it dips under an effect (deeper for a louder one) and comes back after the effect; the music
// switch stops it, shows and stores the choice, and starts it again.
TEST_F(PanelsTest, TheMusicLoopsDucksUnderEffectsAndHasItsOwnSwitch) {
    SoundManager* sound = MakeSoundManager();
    sound->musicSource->clip = std::make_shared<dd::AudioClip>(
        dd::AudioClip{"music", 1000, 1, std::vector<float>(5000, 0.5f)});
    dd::GameObject* o = engine.CreateObjectForBuilding("Music Switch");
    auto* sw = o->AddComponent<MusicSettings>();
    sw->on = engine.CreateObject("On", &o->transform());
    sw->off = engine.CreateObject("Off", &o->transform());
    sw->TxtMusic = o->AddComponent<dd::Text>();
    engine.FinishBuilding(*o);
    auto& silent = static_cast<dd::SilentAudio&>(engine.Service<dd::AudioService>().backend());
    auto music = [&]() -> float {
        for (const dd::SoundingSound& s : silent.Sounding())
            if (s.clip == "music") return s.volume;
        return -1;  // not sounding
    };

    EXPECT_EQ(sw->TxtMusic->text, "MUSIC ON");
    RunFor(0.1f);
    ASSERT_FLOAT_EQ(music(), sound->musicVolume);
    EXPECT_TRUE(silent.Played().back().loop);

    sound->Hit(20);  // a soft effect dips it a little, a loud one more
    const float afterHit = music();
    EXPECT_LT(afterHit, sound->musicVolume);
    sound->Win();
    EXPECT_LT(music(), afterHit);
    EXPECT_GT(music(), 0.0f);
    RunFor(0.8f);  // the effects (0.1 s) are over and the music has come back
    EXPECT_FLOAT_EQ(music(), sound->musicVolume);

    sw->MusicClicked();
    EXPECT_EQ(music(), -1);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("music_status"), 0);
    EXPECT_EQ(sw->TxtMusic->text, "MUSIC OFF");
    EXPECT_FALSE(sw->on->activeSelf());
    EXPECT_TRUE(sw->off->activeSelf());
    RunFor(0.2f);
    EXPECT_EQ(music(), -1);  // stays off

    sw->MusicClicked();
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(music(), sound->musicVolume);
    EXPECT_EQ(sw->TxtMusic->text, "MUSIC ON");
}

// The reminders switch of the settings page: off on a fresh install, each press flips the stored
// choice and its label and gives the choice to the device (which may ask its permission then).
// Its full-screen button asks the device for full screen.
TEST_F(PanelsTest, TheSettingsPageRemindersSwitchAndFullScreenButtonTellTheDevice) {
    struct Device final : dd::services::AppService {
        std::vector<bool>* told;
        int* fullScreen;
        Device(std::vector<bool>* t, int* f) : told(t), fullScreen(f) {}
        bool OpenUrl(const std::string&) override { return false; }
        std::string PackageId() const override { return ""; }
        std::string DisplayName() const override { return ""; }
        bool IsNetworkReachable() const override { return true; }
        void SetFullScreen(bool on) override { *fullScreen += on ? 1 : -100; }
        void SetScreenSleep(bool) override {}
        void AllowNotifications(bool allowed) override { told->push_back(allowed); }
        void Quit() override {}
    };
    std::vector<bool> told;
    int fullScreen = 0;
    dd::services::InstallApp(std::make_unique<Device>(&told, &fullScreen));
    dd::GameObject* o = engine.CreateObjectForBuilding("Settings Page");
    auto* page = o->AddComponent<SettingsPage>();
    page->RemindersLabel = o->AddComponent<dd::Text>();
    engine.FinishBuilding(*o);
    EXPECT_EQ(page->RemindersLabel->text, "REMINDERS OFF");
    page->RemindersClicked();
    EXPECT_EQ(page->RemindersLabel->text, "REMINDERS ON");
    EXPECT_EQ(dd::PlayerPrefs::GetInt("RemindersAllowed"), 1);
    page->RemindersClicked();
    EXPECT_EQ(page->RemindersLabel->text, "REMINDERS OFF");
    EXPECT_EQ(dd::PlayerPrefs::GetInt("RemindersAllowed"), 0);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    page->FullScreenClicked();
    EXPECT_EQ(fullScreen, 1);
    dd::services::InstallApp(nullptr);
}

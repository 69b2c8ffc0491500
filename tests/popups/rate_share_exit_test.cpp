// The rate pop-up and rate button, the share pop-up, the exit dialog on the back key and the
// first-run full-screen toggle.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "ads/ad_creative_screen.h"
#include "platform/render/image.h"
#include "platform/ui/widgets.h"
#include "popups/exit_popup.h"
#include "popups/full_screen_controller.h"
#include "popups/promotion.h"
#include "popups/rate_page.h"
#include "popups/share_page.h"
#include "retention_fixture.h"

using namespace retention_test;

namespace {

// Drives the rate, share and exit pop-ups and the first-run full-screen change through their own
// methods, on small object trees built by hand. The fixtures build a page and fill in its
// references; a test then opens, clicks or runs frames and reads object visibility and stored
// preferences. What the game asks of the app service lands in `app` and the announced lines in
// `reports`, both in order, so an exact comparison of either also proves that nothing more
// happened. Back key presses come from a small input source and take effect in the next frame.
class RateTest : public RetentionTest {
protected:
    RatePage* page = nullptr;
    std::vector<dd::GameObject*> stars;
    dd::GameObject *rateBtn = nullptr, *thanksBtn = nullptr;

    void SetUp() override {
        RetentionTest::SetUp();
        // The tree stays under construction until FinishBuilding, so the page has its panel, stars
        // and buttons assigned before it is completed. Afterwards it is already hidden, which the
        // first test checks.
        dd::GameObject* root = engine.CreateObjectForBuilding("Rate Page");
        page = root->AddComponent<RatePage>();
        dd::GameObject* panel = engine.CreateObjectForBuilding("PopUp", &root->transform());
        page->PopUp = panel;
        for (int i = 0; i < 5; ++i) {
            stars.push_back(engine.CreateObjectForBuilding("Fill", &panel->transform()));
            page->FillStars.push_back(stars.back());
        }
        page->RateBtn = rateBtn = engine.CreateObjectForBuilding("Rate", &panel->transform());
        page->ThankYouBtn = thanksBtn =
            engine.CreateObjectForBuilding("Thanks", &panel->transform());
        engine.FinishBuilding(*root);
    }
    // Counts the lit stars without saying which ones they are: stars 2 and 4 alone would also give
    // 2.
    int StarsShown() {
        return int(std::count_if(stars.begin(), stars.end(),
                                 [](dd::GameObject* s) { return s->activeSelf(); }));
    }
};

// Hands the engine one press of the back key on the next frame.
struct BackKey : dd::InputSource {
    bool pending = false;
    // A press lasts one poll. The flag is copied out and then cleared, so the following poll
    // writes false again and a single press cannot toggle the dialog twice.
    void Poll(dd::InputState& s) override {
        s.backPressedThisFrame = pending;
        pending = false;
    }
};

}  // namespace

TEST_F(RateTest, HiddenAtCreationOpenedThroughItsSlotWithNothingChosen) {
    EXPECT_FALSE(page->gameObject().activeSelf());
    ASSERT_TRUE(OpenPopUp(AdPopUp::Rate));
    EXPECT_TRUE(page->gameObject().activeSelf());
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(rateBtn->activeSelf());
    EXPECT_FALSE(thanksBtn->activeSelf());
    // Compared as a whole list: hiding the page at creation must not announce a close, and opening
    // it must announce itself once.
    EXPECT_EQ(reports, std::vector<std::string>{"popup RatePage open"});
}

TEST_F(RateTest, StarsFillUpToTheChoiceAndFourOrMoreOfferTheStore) {
    page->Open();
    // The order goes up and down on purpose. From 5 to 1 four stars have to go out again, and the
    // values 3 and 4 stand on both sides of the limit where the Thanks button gives way to the
    // store button.
    for (int n : {3, 5, 1, 4}) {
        page->StarClick(n);
        EXPECT_EQ(StarsShown(), n) << n;
        EXPECT_EQ(rateBtn->activeSelf(), n >= 4) << n;
        EXPECT_EQ(thanksBtn->activeSelf(), n < 4) << n;
    }
    // Reopening starts again from no star.
    page->Open();
    EXPECT_EQ(StarsShown(), 0);
}

TEST_F(RateTest, RatingOpensTheStoreStoresIsRatedAndGreysTheRateButton) {
    dd::GameObject* btnObject = engine.CreateObjectForBuilding("Rate Button");
    auto* button = btnObject->AddComponent<dd::Button>();
    btnObject->AddComponent<RateBtnHandler>();
    engine.FinishBuilding(*btnObject);
    Frame();  // the handler's Start binds the press
    ASSERT_TRUE(button->interactable);
    button->Click();
    EXPECT_TRUE(page->gameObject().activeSelf());

    page->StarClick(4);
    page->RateClick();
    // The link is built from the package id, which the app service of the fixture gives as
    // com.example.dig.
    EXPECT_EQ(app, std::vector<std::string>{"open market://details?id=com.example.dig"});
    EXPECT_EQ(dd::PlayerPrefs::GetString("IsRated"), "true");
    EXPECT_FALSE(page->gameObject().activeSelf());
    // No frame has run since RateClick, so the handler greys its button during the click itself
    // and not in a later update.
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(reports.back(), "popup RatePage close");

    // A later menu visit finds the game rated.
    dd::GameObject* again = engine.CreateObjectForBuilding("Rate Button 2");
    auto* button2 = again->AddComponent<dd::Button>();
    again->AddComponent<RateBtnHandler>();
    engine.FinishBuilding(*again);
    Frame();
    EXPECT_FALSE(button2->interactable);
    // Click is called directly on the greyed button, and the page must still stay closed.
    button2->Click();
    EXPECT_FALSE(page->gameObject().activeSelf());
}

TEST_F(RateTest, ThanksStoresIsRatedWithoutOpeningTheStore) {
    int raised = 0;
    // The callback list is static and outlives the test, while the listener holds a reference to
    // the local counter. The token is needed to take the listener out before the counter goes
    // away.
    int token = RatePage::RateSuccessCallBack.Add([&] { ++raised; });
    page->Open();
    // Two stars fall below the limit of four, the case in which the Thanks button is the one on
    // show.
    page->StarClick(2);
    page->ThankYouClick();
    RatePage::RateSuccessCallBack.Remove(token);
    EXPECT_TRUE(app.empty());
    EXPECT_TRUE(IsRated());
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(page->gameObject().activeSelf());
}

TEST_F(RetentionTest, ShareRecordsTheShareAndCloses) {
    dd::GameObject* root = engine.CreateObjectForBuilding("Share Page");
    auto* share = root->AddComponent<SharePage>();
    share->CloseBtn = engine.CreateObjectForBuilding("Close", &root->transform());
    engine.FinishBuilding(*root);
    EXPECT_FALSE(root->activeSelf());
    ASSERT_TRUE(OpenPopUp(AdPopUp::Share));
    // The two runs add up to 3.5 seconds: the first ends half a second before the wait of 2.5 is
    // over, the second leaves one second for the button to grow to full size.
    RunFor(2.0f);  // the close button waits 2.5 s before it grows in
    EXPECT_FLOAT_EQ(share->CloseBtn->transform().localScale().x, 0);
    RunFor(1.5f);
    EXPECT_FLOAT_EQ(share->CloseBtn->transform().localScale().x, 1);
    share->ShareClick();
    EXPECT_EQ(dd::PlayerPrefs::GetString("IsFBShared"), "true");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(app.empty());  // nothing is posted anywhere
    EXPECT_EQ(reports, (std::vector<std::string>{"popup SharePage open", "popup SharePage close"}));
}

class ExitTest : public RetentionTest {
protected:
    // The engine is given the address of this object in SetUp and polls it in later frames, so it
    // is a member and not a local of SetUp.
    BackKey back;
    ExitPopUp* exitPopUp = nullptr;
    dd::GameObject *noAd = nullptr, *portrait = nullptr, *landscape = nullptr;

    void SetUp() override {
        RetentionTest::SetUp();
        engine.SetInputSource(&back);
        dd::GameObject* root = engine.CreateObjectForBuilding("Exit");
        exitPopUp = root->AddComponent<ExitPopUp>();
        exitPopUp->PopUp_NoAd = noAd = engine.CreateObjectForBuilding("NoAd", &root->transform());
        exitPopUp->PopUp_Ad_Portrait = portrait =
            engine.CreateObjectForBuilding("P", &root->transform());
        exitPopUp->PopUp_Ad_Landscape = landscape =
            engine.CreateObjectForBuilding("L", &root->transform());
        engine.FinishBuilding(*root);
    }
    // Arms the key and runs the one frame that delivers it; the effects can be checked as soon as
    // this returns.
    void PressBack() {
        back.pending = true;
        Frame();
    }
};

TEST_F(ExitTest, EachBackKeyTogglesTheDialogWithoutAnAdvertisement) {
    EXPECT_FALSE(noAd->activeSelf());
    PressBack();
    EXPECT_TRUE(noAd->activeSelf());
    EXPECT_FALSE(portrait->activeSelf());
    EXPECT_FALSE(landscape->activeSelf());
    PressBack();
    EXPECT_FALSE(noAd->activeSelf());
    // The third press opens the dialog again so that NoClick has something to close. With the two
    // presses before it, that makes the four report lines below.
    PressBack();
    exitPopUp->NoClick();
    EXPECT_FALSE(noAd->activeSelf());
    EXPECT_FALSE(exitPopUp->IsOpen());
    EXPECT_EQ(reports, (std::vector<std::string>{"popup ExitPopUp open", "popup ExitPopUp close",
                                                 "popup ExitPopUp open", "popup ExitPopUp close"}));
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(ExitTest, YesLeavesTheGameThroughTheAppServiceAndEndsTheRun) {
    PressBack();
    exitPopUp->YesClick();
    // Both halves are needed: the app service is asked to quit, and the engine is told to end its
    // own run.
    EXPECT_EQ(app, std::vector<std::string>{"quit"});
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ExitTest, AFullScreenAdKeepsTheBackKeyAndClosesOnItOnceItsCloseButtonShows) {
    dd::GameObject* holder = engine.CreateObjectForBuilding("Ad Screen");
    dd::GameObject* card = engine.CreateObjectForBuilding("AdCreative", &holder->transform());
    dd::GameObject* close = engine.CreateObjectForBuilding("AdClose", &card->transform());
    auto* screen = holder->AddComponent<AdCreativeScreen>();
    screen->AdCreative = card;
    screen->AdClose = close;
    engine.FinishBuilding(*holder);
    int closed = 0, rewarded = 0;
    using Kind = dd::services::CreativeRequest::Kind;
    // Both kinds get the same delay and countdown, so any difference in when they can be closed
    // comes from the kind. The callbacks count into locals by reference, which is why the counters
    // are declared outside the lambda.
    auto show = [&](Kind kind) {
        dd::services::CreativeRequest r;
        r.kind = kind;
        r.closeDelay = 2.5f;
        r.countdown = 5;
        r.closed = [&] { ++closed; };
        r.rewardReached = [&] { ++rewarded; };
        screen->ShowCreative(std::move(r));
    };

    show(Kind::Interstitial);
    PressBack();  // before the close button: nothing at all
    EXPECT_TRUE(screen->IsUp());
    EXPECT_FALSE(close->activeSelf());
    // Just past the close delay of 2.5 seconds.
    RunFor(2.6f);
    ASSERT_TRUE(close->activeSelf());
    PressBack();
    EXPECT_FALSE(screen->IsUp());
    EXPECT_EQ(closed, 1);

    show(Kind::Rewarded);  // closable at once; closed before the reward, it pays nothing
    // Pressed with no time run since the ad came up, so the countdown of 5 cannot have finished
    // and the reward callback stays silent.
    PressBack();
    EXPECT_FALSE(screen->IsUp());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(rewarded, 0);

    EXPECT_FALSE(exitPopUp->IsOpen());  // the dialog under the ads never saw the key
    EXPECT_TRUE(reports.empty());
    // With the ad gone the same key reaches the dialog again, which shows that the ad held it back
    // only while it was up.
    PressBack();
    EXPECT_TRUE(exitPopUp->IsOpen());
}

namespace {
// Counts the quit notifications it receives. Components that store their state on quitting would
// do it at the same moment.
struct SaveRecorder : dd::Component {
    int saves = 0;
    void OnApplicationQuit() override { ++saves; }
};
}  // namespace

TEST_F(ExitTest, WhereTheGameCannotQuitYesSavesAndThanksThePlayerWithAWayBack) {
    // The override belongs to the services, not to this engine, so it is given back with nullopt
    // right after the click that depends on it and before any check.
    dd::services::ForceCanQuit(false);
    dd::GameObject* thanks = Child("Thanks", &exitPopUp->gameObject());
    exitPopUp->ThanksCard = thanks;
    thanks->SetActive(false);
    auto* saved = engine.CreateObject("Wallet")->AddComponent<SaveRecorder>();
    PressBack();
    exitPopUp->YesClick();
    dd::services::ForceCanQuit(std::nullopt);
    EXPECT_TRUE(app.empty());  // no quit asked of the platform
    EXPECT_FALSE(engine.quitRequested());
    // The quit notification goes out once although no quit was requested, so progress is stored
    // even where the game keeps running.
    EXPECT_EQ(saved->saves, 1);
    EXPECT_TRUE(thanks->activeSelf());
    EXPECT_FALSE(noAd->activeSelf());
    PressBack();  // the card keeps it: no dialog over the goodbye
    EXPECT_FALSE(exitPopUp->IsOpen());
    EXPECT_TRUE(thanks->activeSelf());
    exitPopUp->PlayAgainClick();
    EXPECT_FALSE(thanks->activeSelf());
    EXPECT_EQ(reports, (std::vector<std::string>{"popup ExitPopUp open", "popup ExitPopUp close",
                                                 "popup ThanksForPlaying open",
                                                 "popup ThanksForPlaying close"}));
    PressBack();
    EXPECT_TRUE(exitPopUp->IsOpen());
}

TEST_F(ExitTest, TheAdVariantsGetTheirPictureWithAdsOnAndAnEmptyLinkOpensNothing) {
    exitPopUp->ExitAdImg_P = Child("P Ad", portrait)->AddComponent<dd::RawImage>();
    exitPopUp->ExitAdImg_L = Child("L Ad", landscape)->AddComponent<dd::RawImage>();
    PromotionSettings s;
    // An empty image is enough, because the checks compare pointers and not pixels.
    s.ExitAdTexture = std::make_shared<dd::Image>();
    SetPromotion(s);
    exitPopUp->SetExitAdTexture();  // ads off
    EXPECT_FALSE(exitPopUp->ExitAdImg_P->texture);
    s.IsAdsOn = 1;
    SetPromotion(s);
    exitPopUp->SetExitAdTexture();
    EXPECT_EQ(exitPopUp->ExitAdImg_P->texture, s.ExitAdTexture);
    // One variant at a time holds the picture: turning to landscape below fills the other image
    // and must empty this one.
    EXPECT_FALSE(exitPopUp->ExitAdImg_L->texture);
    s.b_IslandScape = true;
    SetPromotion(s);
    exitPopUp->SetExitAdTexture();
    EXPECT_EQ(exitPopUp->ExitAdImg_L->texture, s.ExitAdTexture);
    EXPECT_FALSE(exitPopUp->ExitAdImg_P->texture);
    // Ads switched off (or a damaged record): the picture shown before goes too.
    s.IsAdsOn = 0;
    SetPromotion(s);
    exitPopUp->SetExitAdTexture();
    EXPECT_FALSE(exitPopUp->ExitAdImg_L->texture);
    EXPECT_FALSE(exitPopUp->ExitAdImg_L->gameObject().activeSelf());

    // The link is still empty here. The click further down opens its link although ads are
    // switched off, so the link alone decides.
    exitPopUp->ExitAdClick();
    EXPECT_TRUE(app.empty());
    s.ExitAdLinkTo = "market://details?id=com.example.other";
    SetPromotion(s);
    exitPopUp->ExitAdClick();
    SetPromotion(std::nullopt);
    EXPECT_EQ(app, std::vector<std::string>{"open market://details?id=com.example.other"});
}

TEST_F(RetentionTest, FullScreenToggleRunsOncePerInstallation) {
    Child("Full Screen")->AddComponent<FullScreenController>();
    EXPECT_EQ(app, std::vector<std::string>{"fullscreen off"});
    // The two runs reach 0.9 and 1.1 seconds, so the switch back to full screen has to come
    // between them, about a second after creation.
    RunFor(0.9f);
    EXPECT_EQ(app.size(), 1u);
    RunFor(0.2f);
    EXPECT_EQ(app, (std::vector<std::string>{"fullscreen off", "fullscreen on"}));
    EXPECT_EQ(dd::PlayerPrefs::GetInt("EnableFullScreen"), 1);

    // Emptied so that the second controller is judged alone; the stored EnableFullScreen value is
    // what keeps it quiet.
    app.clear();
    Child("Full Screen again")->AddComponent<FullScreenController>();
    RunFor(2);
    EXPECT_TRUE(app.empty());
}

// The social panel and the advertising manager's link operations, the cross-promotion image and
// the menu advertisement.
#include <gtest/gtest.h>
#include <climits>

#include <glm/vec2.hpp>

#include "flow/wallet.h"
#include "platform/render/image.h"
#include "platform/services/deployment.h"
#include "platform/ui/widgets.h"
#include "popups/menu_ad_page.h"
#include "popups/other_game_controller.h"
#include "popups/popup_state.h"
#include "popups/promotion.h"
#include "popups/social_btns_controller.h"
#include "retention_fixture.h"

using namespace retention_test;

namespace {

// The position in this array is the network number used throughout the social tests: 0 Facebook, 1
// YouTube, 2 Twitter, 3 Instagram. MakePanel fills `buttons` in the same order, so changing one
// list without the other would pair a network's key with another network's button.
const char* const kUsed[] = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};

class SocialTest : public RetentionTest {
protected:
    level_test::FakeAds* ads = nullptr;
    SocialBtnsController* panel = nullptr;
    dd::GameObject* buttons[4] = {};

    void SetUp() override {
        RetentionTest::SetUp();
        ads = MakeAds();
    }
    // Builds the panel (which displays at once, being enabled) with `reward` on every network.
    void MakePanel(int reward) {
        // Preferences must be in place before this point, because the panel picks its button while
        // the object is being finished. The button references and rewards are filled in before
        // FinishBuilding for the same reason.
        dd::GameObject* root = engine.CreateObjectForBuilding("Social");
        panel = root->AddComponent<SocialBtnsController>();
        dd::ObjectRef* refs[] = {&panel->FacebookBtn, &panel->YoutubeBtn, &panel->TwitterBtn,
                                 &panel->InstagramBtn};
        for (int i = 0; i < 4; ++i)
            *refs[i] = buttons[i] = engine.CreateObjectForBuilding("Btn", &root->transform());
        panel->FBCoinsTxt =
            engine.CreateObjectForBuilding("Coins", &root->transform())->AddComponent<dd::Text>();
        panel->FBRewardCoins = panel->YoutubeRewardCoins = panel->TwitterRewardCoins =
            panel->InstagramRewardCoins = reward;
        engine.FinishBuilding(*root);
    }
    // Returns the number of the visible button, or -1 when none is visible. A second visible
    // button fails the test but does not stop it, and the later number is returned.
    int Shown() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (buttons[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "more than one button shows";
                shown = i;
            }
        return shown;
    }
};

}  // namespace

TEST_F(SocialTest, ShowsTheNextUnusedNetworkFromTheStoredPositionAndWraps) {
    // The stored number is the first network to try, and what is stored afterwards is the shown
    // number plus one. With 2 stored and networks 2 and 3 used, the search passes both, wraps to 0
    // and stores 1. Showing Instagram stores 4, not 0, so 4 is a normal value that has to be read
    // back as a start from Facebook.
    struct Case {
        int stored;             // "ScocialBtnType" before (-1: absent)
        std::vector<int> used;  // networks already followed
        int shown;              // button shown (-1: none)
        int storedAfter;
    } cases[] = {
        {-1, {}, 0, 1},      {1, {1}, 2, 3},  // YouTube used: Twitter
        {2, {2, 3}, 0, 1},                    // Twitter and Instagram used: round to Facebook
        {4, {}, 0, 1},                        // after Instagram
        {3, {}, 3, 4},       {2, {0, 1, 2, 3}, -1, 2},  // all used: nothing, position unchanged
        {9, {0}, 1, 2},                             // a stored position out of range starts again
        {INT_MAX, {}, 0, 1}, {INT_MIN, {1}, 0, 1},  // so do the ends of int
    };
    for (const Case& c : cases) {
        dd::PlayerPrefs::DeleteAll();
        if (c.stored >= 0) dd::PlayerPrefs::SetInt("ScocialBtnType", c.stored);
        for (int u : c.used) dd::PlayerPrefs::SetString(kUsed[u], "true");
        MakePanel(0);
        EXPECT_EQ(Shown(), c.shown) << "stored " << c.stored;
        EXPECT_EQ(dd::PlayerPrefs::GetInt("ScocialBtnType", -1), c.storedAfter)
            << "stored " << c.stored;
        // The old panel has to be gone before the next case builds another one, and the frame
        // gives the engine a chance to complete the removal.
        engine.Destroy(&panel->gameObject());
        Frame();
    }
}

TEST_F(SocialTest, ReopeningTheHiddenPanelDisplaysOnce) {
    MakePanel(0);
    EXPECT_EQ(Shown(), 0);
    ads->HideSocialBtns();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // The first display showed 0 and stored 1, so a single display here shows 1 and stores 2. If
    // both the show call and the enabling displayed a network, the panel would skip to 2 and store
    // 3.
    ads->ShowSocialBtns();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("ScocialBtnType"), 2);
}

TEST_F(SocialTest, APressFollowsTheLinkMarksItUsedAndCreditsTheRewardTwoSecondsLater) {
    MakePanel(50);
    EXPECT_EQ(panel->FBCoinsTxt->text, "50");
    // The credit is checked against this starting balance, so the test does not depend on what the
    // fixture puts in the wallet.
    const int before = CoinBalance();
    double pressedAt = engine.time().time;
    panel->FacebookBtnClick();
    EXPECT_EQ(app, std::vector<std::string>{"open " + dd::services::Deployment().facebookPage});
    EXPECT_EQ(dd::PlayerPrefs::GetString("FacebookUsed"), "true");
    // The press also refreshes the panel: the first display stored 1, and YouTube is unused, so
    // button 1 replaces Facebook's without the panel being reopened.
    EXPECT_EQ(Shown(), 1);  // the next network
    // The two runs bracket the delay: nothing may be credited by 1.9 s, and exactly one credit
    // must have arrived by 2.1 s. The measured time is then held to within 0.02 s of two seconds.
    RunFor(1.9f);
    EXPECT_TRUE(credits.empty());
    RunFor(0.2f);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].balance, before + 50);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), before + 50);
    EXPECT_NEAR(credits[0].at - pressedAt, 2.0, 0.02);
}

TEST_F(SocialTest, EveryLinkOperationMarksItsOwnNetworkAndNoRewardMeansNoCredit) {
    const auto& d = dd::services::Deployment();
    ads->YoutubeSubscribe(0);
    ads->TwitterFollow(0);
    ads->InstagramFollow(0);
    ads->FBLike(0);
    // A nonzero reward is passed on purpose: if sharing opened a page or paid out, there would be
    // a fifth entry in `app` or an entry in `credits`.
    ads->FacebookShare(10);  // takes no action
    EXPECT_EQ(app, (std::vector<std::string>{"open " + d.youtubePage, "open " + d.twitterPage,
                                             "open " + d.instagramPage, "open " + d.facebookPage}));
    for (const char* key : kUsed) EXPECT_EQ(dd::PlayerPrefs::GetString(key), "true") << key;
    // Three seconds is longer than the two-second reward delay, so a credit that was merely late
    // would still be seen.
    RunFor(3);
    EXPECT_TRUE(credits.empty());

    ads->ShowMoreGames();
    ads->PrivayPolicyClick();
    // Just the newest entry is compared, so this check does not depend on whether ShowMoreGames
    // opened something first.
    EXPECT_EQ(app.back(), "open " + d.privacyPolicy);
}

namespace {

class PromoTest : public RetentionTest {
protected:
    dd::GameObject* root = nullptr;
    OtherGameController* promo = nullptr;

    // The promotion is set through a free function and is not owned by the fixture, so it is
    // cleared here to keep one test's pictures out of the next.
    void TearDown() override {
        SetPromotion(std::nullopt);
        RetentionTest::TearDown();
    }
    // Pictures and links are counted separately so that a test can have a picture without a link:
    // WithPictures(3, 2) leaves picture 2 with no address. Each picture is a distinct image
    // object, which lets sprites be compared by pointer.
    static PromotionSettings WithPictures(int pictures, int links) {
        PromotionSettings s;
        for (int i = 0; i < pictures; ++i) {
            s.MgImgList.push_back(std::make_shared<dd::Image>());
            s.MgImgLinkList.push_back("picture " + std::to_string(i));
        }
        for (int i = 0; i < links; ++i)
            s.MgLinkToList.push_back("https://games.invalid/" + std::to_string(i));
        return s;
    }
    // SetPromotion has to come first, since the controller chooses its picture as the object is
    // finished. Controller and image sit on the same object, so hiding `root` hides both.
    void MakePromo() {
        root = engine.CreateObjectForBuilding("More Games");
        promo = root->AddComponent<OtherGameController>();
        promo->OtherGameImage = root->AddComponent<dd::UIImage>();
        engine.FinishBuilding(*root);
    }
};

}  // namespace

TEST_F(PromoTest, EachEnablingShowsTheNextPictureWrappingByTheNumberOfPictures) {
    // Three pictures with two links tell the two possible wraps apart: wrapping by pictures gives
    // 0, 1, 2, 0, while wrapping by links would give 0, 1, 0, 1.
    PromotionSettings s = WithPictures(3, 2);
    SetPromotion(s);
    MakePromo();
    std::vector<int> shown{promo->OtherGameIndex};
    for (int i = 0; i < 3; ++i) {
        root->SetActive(false);
        root->SetActive(true);
        shown.push_back(promo->OtherGameIndex);
        EXPECT_EQ(promo->OtherGameImage->sprite, s.MgImgList[size_t(promo->OtherGameIndex)]);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(dd::PlayerPrefs::GetInt("LastShownMGIndex"), 0);
    EXPECT_TRUE(root->activeSelf());
    // It grows in from nothing.
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 0);
    // This run covers the 0.3 s wait and the growth, and also outlasts the tap guard, so the click
    // below is accepted.
    RunFor(1.5f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1);

    promo->MGBtnClick();
    EXPECT_EQ(app, std::vector<std::string>{"open https://games.invalid/0"});
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(PromoTest, AStoredPositionAtTheEndsOfIntStartsFromTheFirstPicture) {
    SetPromotion(WithPictures(3, 3));
    // The position is checked before it is advanced. For 3, plain wrapping would give (3 + 1) % 3
    // = 1 instead of 0, and adding one to INT_MAX would overflow.
    for (int stored : {INT_MAX, INT_MIN, -2, 3}) {
        dd::PlayerPrefs::SetInt("LastShownMGIndex", stored);
        MakePromo();
        EXPECT_EQ(promo->OtherGameIndex, 0) << stored;
        EXPECT_EQ(dd::PlayerPrefs::GetInt("LastShownMGIndex"), 0) << stored;
        engine.Destroy(root);
        Frame();
    }
}

TEST_F(PromoTest, AClickBeyondTheLinksOpensNothing) {
    SetPromotion(WithPictures(3, 2));
    // A stored 1 advances to picture 2, the one without a link.
    dd::PlayerPrefs::SetInt("LastShownMGIndex", 1);
    MakePromo();
    ASSERT_EQ(promo->OtherGameIndex, 2);
    // The wait gets past the tap guard. The page closing below shows that the click was accepted,
    // so nothing opens because the link is missing and not because the tap was ignored.
    RunFor(1);
    promo->MGBtnClick();
    EXPECT_TRUE(app.empty());
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(PromoTest, ThePictureTakesNoTapInItsFirstMomentOnScreen) {
    SetPromotion(WithPictures(1, 1));
    MakePromo();
    // This stops 0.1 s before the guard ends, and the next run of 0.2 s ends 0.1 s after it.
    // Writing the time with kSeconds keeps both clicks on the right side if the guard's length
    // changes.
    RunFor(0.3f + AdTapGuard::kSeconds - 0.1f);  // it grows in after 0.3 s
    promo->MGBtnClick();
    EXPECT_TRUE(app.empty());
    // An ignored tap must not close the picture either, or the second click would have nothing to
    // act on.
    EXPECT_TRUE(root->activeSelf());
    RunFor(0.2f);
    promo->MGBtnClick();
    EXPECT_EQ(app, std::vector<std::string>{"open https://games.invalid/0"});
}

TEST_F(PromoTest, NoPicturesOrAMissingPictureHidesTheImage) {
    SetPromotion(PromotionSettings{});
    MakePromo();
    EXPECT_FALSE(root->activeSelf());
    engine.Destroy(root);
    Frame();

    PromotionSettings s = WithPictures(2, 2);
    // The list still has two entries, so this is a gap at position 0 and not an empty list. Since
    // 0 is stored all the same, the next enabling moves on to picture 1 and does not stick at the
    // gap.
    s.MgImgList[0] = nullptr;
    SetPromotion(s);
    MakePromo();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(dd::PlayerPrefs::GetInt("LastShownMGIndex"), 0);  // the position still advanced
}

namespace {

// Deriving from PromoTest brings in the teardown that clears the promotion. The page is built in
// SetUp with its picture, so a test that needs a page without one must destroy this one first.
class MenuAdTest : public PromoTest {
protected:
    level_test::FakeAds* ads = nullptr;
    MenuAdPage* page = nullptr;
    dd::RawImage* picture = nullptr;

    void SetUp() override {
        PromoTest::SetUp();
        ads = MakeAds();
        MakePage(true);
    }
    // The link is set in both cases, so the texture alone decides whether the page can be offered.
    void MakePage(bool withPicture) {
        PromotionSettings s;
        if (withPicture) s.MenuAdTexture = std::make_shared<dd::Image>();
        s.MenuAdLinkTo = "market://details?id=com.example.other";
        SetPromotion(s);
        dd::GameObject* o = engine.CreateObjectForBuilding("Menu Ad");
        page = o->AddComponent<MenuAdPage>();
        page->MenuAdImg = picture = engine.CreateObjectForBuilding("Picture", &o->transform())
                                        ->AddComponent<dd::RawImage>();
        engine.FinishBuilding(*o);
    }
};

}  // namespace

TEST_F(MenuAdTest, ShowsItsPictureAfterTheDelayAndClosingRunsTheMenuRules) {
    EXPECT_FALSE(page->gameObject().activeSelf());
    // Opening succeeds at once although the page is still hidden: the page appears about one
    // second later, between the checks at 0.9 s and 1.1 s.
    ASSERT_TRUE(OpenPopUp(AdPopUp::MenuAd));
    RunFor(0.9f);
    EXPECT_FALSE(page->gameObject().activeSelf());
    RunFor(0.2f);
    ASSERT_TRUE(page->gameObject().activeSelf());
    EXPECT_EQ(picture->texture, Promotion().MenuAdTexture);
    RunFor(1.1f);
    EXPECT_FLOAT_EQ(picture->color.a, 1);  // faded in

    page->MenuAdClick();
    EXPECT_EQ(app, std::vector<std::string>{"open market://details?id=com.example.other"});
    EXPECT_FALSE(page->gameObject().activeSelf());
    // Exactly one call is expected, so the menu rules run once for the whole opening and closing.
    EXPECT_EQ(ads->calls, std::vector<std::string>{level_test::Page(PageType::Menu)});
    EXPECT_EQ(reports,
              (std::vector<std::string>{"popup MenuAdPage open", "popup MenuAdPage close"}));
}

TEST_F(MenuAdTest, ThePictureTakesNoTapInItsFirstMomentOnScreen) {
    page->Open();
    // The page appears at about 1 s, so it has been visible for roughly 0.05 s when the first
    // click comes. The later wait of kSeconds then carries it past the guard.
    RunFor(1.05f);  // just shown
    ASSERT_TRUE(page->gameObject().activeSelf());
    page->MenuAdClick();
    EXPECT_TRUE(app.empty());
    EXPECT_TRUE(page->gameObject().activeSelf());
    RunFor(AdTapGuard::kSeconds);
    page->MenuAdClick();
    EXPECT_EQ(app, std::vector<std::string>{"open market://details?id=com.example.other"});
}

TEST_F(MenuAdTest, WithoutItsPictureThePageIsNeverOffered) {
    engine.Destroy(&page->gameObject());
    Frame();
    MakePage(false);
    EXPECT_FALSE(HasPopUp(AdPopUp::MenuAd));
    EXPECT_FALSE(OpenPopUp(AdPopUp::MenuAd));
    // This runs past the one-second delay, so a page that was refused but still scheduled would be
    // caught.
    RunFor(1.5f);
    EXPECT_FALSE(page->gameObject().activeSelf());
    EXPECT_TRUE(reports.empty());
}

TEST_F(MenuAdTest, NeverShowsOverARewardPopUp) {
    dd::GameObject* gift = Child("Daily Gift");
    auto* giftPage = gift->AddComponent<dd::UIImage>();
    // The pop-up is registered by its component. It is later destroyed without a matching call
    // with false, so the final check depends on the destruction alone to end the open state.
    SetRewardPopUpOpen(giftPage, true);
    page->Open();
    RunFor(1.5f);
    EXPECT_FALSE(page->gameObject().activeSelf());
    EXPECT_TRUE(reports.empty());
    // The rules hid the banner for the ad; they run again to put it back.
    EXPECT_EQ(ads->calls, std::vector<std::string>{level_test::Page(PageType::Menu)});

    // A reward page that goes away stops counting.
    engine.Destroy(gift);
    Frame();
    EXPECT_FALSE(IsAnyRewardPopUpOpen());
}

// The skin shop as shipped: the catalogue's content, the menu's skins and store pages driven the
// way their buttons do, and how a selection reaches the balls of a level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <set>

#include "cli/game_setup.h"
#include "cli/wiring.h"
#include "flow/coin_display.h"
#include "flow/pref_handler.h"
#include "flow/wallet.h"
#include "gameplay/ball_assets.h"
#include "gameplay/level_fixture.h"
#include "platform/render/image.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/widgets.h"
#include "shop/ball_data.h"
#include "shop/ball_holder.h"
#include "shop/shop_manager.h"
#include "shop/store_page.h"

using namespace level_test;

namespace {

// The tests load scenes by name and then reach the shop through the helpers below. Preferences
// that a scene reads on start must be set before Load.
class ShopTest : public LevelTest {
protected:
    dd::SceneFileSource source;

    void SetUp() override {
        LevelTest::SetUp();
        // Component registration, room hooks and the scene source all have to be ready before the
        // first Load, which builds its objects from them.
        dd::cli::RegisterAllComponents();
        dd::cli::InstallRoomHooks();
        engine.scenes().SetSource(&source);
        engine.scenes().SetBuildList({"Loader", "lvl 1"});
        dd::PlayerPrefs::SetInt("SessionCount", 3);  // not a first launch: no welcome gift
    }

    // A failed ASSERT_TRUE here leaves this helper but not the calling test, which carries on
    // without the scene. The frame afterwards lets the new scene run once before anything is
    // checked.
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene, error)) << error;
        Frame();
    }
    // The advertising layer, kept across scene changes.
    FakeAds* Ads() {
        // Created on the first call, so tests that never ask for it run without an advertising
        // layer. Keeping the object across loads is what keeps the cached pointer valid.
        if (!ads_) {
            ads_ = MakeAds();
            engine.DontDestroyOnLoad(&ads_->gameObject());
        }
        return ads_;
    }
    // The argument includes inactive objects, which is needed because the store page is found
    // while it is still closed. The result is dereferenced unchecked, so a scene with the page
    // must be loaded.
    StorePage& Store() { return *engine.FindObjectOfType<StorePage>(true); }
    ShopManager& Shop() { return *ShopManager::Instance(); }
    std::string ButtonText(int i) {
        return Store()
            .buttons[size_t(i)]
            ->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<dd::Text>()
            ->text;
    }
    // The sprite is compared by identity with the page's own green one, which marks the selected
    // shape.
    bool Green(int i) {
        return Store().buttons[size_t(i)]->GetComponent<dd::UIImage>()->sprite == Store().Spr_Grn;
    }
    BallHolder& Slot(const std::string& skin) {
        for (auto& h : Shop().ballHolders)
            if (h && h->data->name == skin) return *h;
        // A missing skin is reported as a failure, and the first slot is returned so that the
        // caller still gets a valid reference. That needs at least one slot to exist.
        ADD_FAILURE() << "no slot for " << skin;
        return *Shop().ballHolders.front();
    }
    static std::shared_ptr<BallDATA> Skin(const std::string& name) {
        return dd::Assets::Find<BallDATA>(name);
    }
    // Balls are found by tag, so a ball retagged "CollidedBall" drops out of the result. Call this
    // again after tags change, since the returned list is not updated.
    std::vector<dd::MeshFilter*> BallMeshes() {
        std::vector<dd::MeshFilter*> out;
        for (dd::GameObject* b : engine.FindGameObjectsWithTag("Ball"))
            out.push_back(b->GetComponent<dd::MeshFilter>());
        return out;
    }

private:
    FakeAds* ads_ = nullptr;
};

}  // namespace

TEST_F(ShopTest, TheCatalogueHasEightSkinsOrMoreWithTheirOwnMeshesAndIconsAndRisingPrices) {
    Load("Loader");
    std::vector<int> prices;
    std::set<const dd::Mesh*> meshes;
    std::vector<std::shared_ptr<dd::Image>> icons;
    std::set<std::string> names;
    for (const auto& skin : Shop().skins) {
        // This stops the test before a null skin, mesh or icon is dereferenced below.
        ASSERT_TRUE(skin && skin->mesh && skin->icon) << (skin ? skin->name : "null");
        names.insert(skin->name);
        meshes.insert(skin->mesh.get());
        skin->icon->Realise();  // painted on first use
        icons.push_back(skin->icon);
        // Skins that are unlocked from the start or have a nonzero `upgradeItem` are left out of
        // the price order. The rest keep their catalogue order, which is what the rising check
        // relies on.
        if (!skin->isPreunklocked && skin->upgradeItem == 0) prices.push_back(skin->price);
    }
    EXPECT_GE(names.size(), 8u);
    // Equal counts mean that no two names share a mesh: one shared mesh would make this set
    // smaller than the set of names.
    EXPECT_EQ(meshes.size(), names.size());
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b)
            EXPECT_NE(icons[a]->pixels, icons[b]->pixels) << a << " and " << b << " look alike";
    for (const char* shape : {"Ball", "Cone", "Cube", "Diamond", "Donut"})
        EXPECT_TRUE(names.count(shape));
    // This also guards the call to front() on the next line.
    ASSERT_GE(prices.size(), 7u);
    EXPECT_EQ(prices.front(), 8000);
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
    EXPECT_EQ(std::adjacent_find(prices.begin(), prices.end()), prices.end());  // strictly rising
}

TEST_F(ShopTest, AWatchedVideoUnlocksConeOnTheStorePageAndEveryBallOfTheNextLevelIsACone) {
    Load("Loader");
    Ads();
    Store().gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(ButtonText(0), "SELECTED");
    EXPECT_TRUE(Green(0));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(ButtonText(i), "WATCH");
        EXPECT_FALSE(Green(i));
    }

    Store().Btn_Clicked("Cone");
    Ads()->Answer(false);  // closed early: nothing changes
    // The lock string has one digit per store button, 1 for unlocked. "10000" leaves just Ball
    // open, and unlocking Cone at position 1 turns it into "11000".
    EXPECT_EQ(PrefHandler::ObjectLockStatus(), "10000");
    EXPECT_EQ(ButtonText(1), "WATCH");

    Store().Btn_Clicked("Cone");
    Ads()->Answer(true);
    EXPECT_EQ(dd::PlayerPrefs::GetString("object_lock_status", ""), "11000");
    // The selection is recorded twice, as a button number for the store page and as a skin name,
    // and the two have to agree.
    EXPECT_EQ(dd::PlayerPrefs::GetInt("selected_object", -1), 1);
    EXPECT_EQ(dd::PlayerPrefs::GetString("Selected", ""), "Cone");
    EXPECT_EQ(ButtonText(1), "SELECTED");
    EXPECT_EQ(ButtonText(0), "SELECT");

    // An unlocked shape is selected without a video.
    Store().Btn_Clicked("Ball");
    // No pending request means that the press did not ask for a video.
    EXPECT_FALSE(Ads()->pending);
    EXPECT_EQ(dd::PlayerPrefs::GetString("Selected", ""), "Ball");
    Store().Btn_Clicked("Cone");
    EXPECT_FALSE(Ads()->pending);

    Load("lvl 1");
    std::vector<dd::MeshFilter*> balls = BallMeshes();
    ASSERT_GE(balls.size(), 10u);
    // Meshes are compared by identity, so the level's balls must share the very mesh that the Cone
    // skin holds.
    for (dd::MeshFilter* f : balls) EXPECT_EQ(f->mesh, Skin("Cone")->mesh);
}

TEST_F(ShopTest, ACataloguePurchaseNeedsThePriceAndIsStoredAtOnce) {
    // One coin short of the price of 8000. It is stored before the scene loads, so the menu starts
    // with this balance.
    dd::PlayerPrefs::SetInt("Money", 7999);
    Load("Loader");
    dd::Transform* page = engine.Find("Canvas")->transform().Find("Skins Page");
    ASSERT_TRUE(page);
    page->gameObject().SetActive(true);
    Frame();
    BallHolder& cone = Slot("Cone");
    ASSERT_EQ(cone.price, 8000);
    EXPECT_TRUE(cone.locked->activeSelf());

    cone.HandlePressButton();  // 7999: nothing at all (the menu's music plays on)
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money", -1), 7999);
    EXPECT_FALSE(Skin("Cone")->IsUnlocked());
    // Getting the fallback text back shows that no selection was written at all.
    EXPECT_EQ(dd::PlayerPrefs::GetString("Selected", "default"), "default");
    EXPECT_TRUE(std::all_of(Played().begin(), Played().end(),
                            [](const dd::PlayedSound& p) { return p.clip == "music"; }));

    // 7999 + 1 = 8000, so the purchase is made with exactly the price and leaves 0: having just
    // enough is enough.
    CreditCoins(1);
    cone.HandlePressButton();
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money", -1), 0);  // before any save: a kill keeps it
    EXPECT_EQ(dd::PlayerPrefs::GetInt("ConeIsUnlocked", 0), 1);
    EXPECT_EQ(dd::PlayerPrefs::GetString("Selected", ""), "Cone");
    EXPECT_TRUE(cone.unlocked->activeSelf());
    EXPECT_FALSE(cone.locked->activeSelf());
    EXPECT_TRUE(cone.selected->activeSelf());
    EXPECT_FALSE(Slot("Ball").selected->activeSelf());
    // The target drops to 0 at once, while the text takes a while to follow, so the shown text is
    // checked after 60 more frames.
    for (CoinDisplay* d : engine.FindObjectsOfType<CoinDisplay>()) EXPECT_EQ(d->Target(), 0);
    for (int i = 0; i < 60; ++i) Frame();  // the displays count down
    for (CoinDisplay* d : engine.FindObjectsOfType<CoinDisplay>())
        EXPECT_EQ(d->moneyText->text, "0$");

    // The store page's own record stays as it was; the page reads the purchase from the
    // catalogue's (the scripted sessions show both pages).
    EXPECT_EQ(PrefHandler::ObjectLockStatus(), "10000");
}

TEST_F(ShopTest, WithAGameManagerCoinsGoThroughItsWalletAndAreStoredAtOnce) {
    GameManager* manager = MakeGameManager();
    manager->wallet.SetMoney(800);
    int announced = -1;
    int token = GameManager::OnMoneyChange.Add([&](int m) { announced = m; });
    // 801 is one more than the wallet holds, and the refusal must leave it at 800. Then 800 - 500
    // + 25 = 325, which has to be the wallet's value, the last announced value and the stored
    // value.
    EXPECT_FALSE(SpendCoins(801));
    EXPECT_TRUE(SpendCoins(500));
    CreditCoins(25);
    EXPECT_EQ(manager->wallet.Money(), 325);
    EXPECT_EQ(announced, 325);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money", -1), 325);
    // The event is static and the handler refers to the local `announced`, so it must be removed
    // before this test returns, or a later change would write to a dead variable.
    GameManager::OnMoneyChange.Remove(token);
}

TEST_F(ShopTest, ASelectionReskinsBallsInPlayButNotLostOnesAndAnUnknownStoredSkinChangesNothing) {
    // No skin has this name, so no slot is marked as selected and the level's balls all keep one
    // common mesh.
    dd::PlayerPrefs::SetString("Selected", "Retired Skin");
    Load("Loader");
    for (auto& h : Shop().ballHolders) EXPECT_FALSE(h->selected->activeSelf()) << h->data->name;
    Load("lvl 1");
    std::vector<dd::MeshFilter*> balls = BallMeshes();
    ASSERT_GE(balls.size(), 2u);
    const auto original = balls[0]->mesh;
    for (dd::MeshFilter* f : balls) EXPECT_EQ(f->mesh, original);

    // A selection made while balls are in play; a lost ball keeps its mesh.
    dd::GameObject& lost = balls[1]->gameObject();
    // The tag is what takes this ball out of play. Its mesh pointer is checked separately below
    // because BallMeshes no longer finds it.
    lost.SetTag("CollidedBall");
    // Shop() goes through ShopManager::Instance(), so a manager is added to the level before it is
    // used here.
    engine.CreateObject("Shop")->AddComponent<ShopManager>();
    // The skin is unlocked first because a selection that is not owned falls back to the default.
    Skin("Cube")->Unlock();
    Shop().SelectBall(Skin("Cube"));
    for (dd::MeshFilter* f : BallMeshes()) EXPECT_EQ(f->mesh, Skin("Cube")->mesh);
    EXPECT_EQ(lost.GetComponent<dd::MeshFilter>()->mesh, original);

    // A ball made after the selection takes it too, whatever the holder says.
    EXPECT_EQ(MakeBall({0, 0})->GetComponent<dd::MeshFilter>()->mesh, Skin("Cube")->mesh);
}

// A stored selection counts only while either record owns the skin: the SKINS page's (coins) or
// the SHAPES page's lock string. Otherwise the menu and the balls show the default skin.
TEST_F(ShopTest, ASelectedSkinThatIsNotOwnedFallsBackToTheDefault) {
    struct Case {
        const char* selected;
        const char* locks;     // "object_lock_status"
        const char* unlocked;  // a skin bought with coins, or nullptr
        bool used;
    } cases[] = {
        {"Cube", "10000", nullptr, false},  // owned by neither
        {"Cube", "10100", nullptr, true},   // unlocked on the SHAPES page
        {"Cube", "10000", "Cube", true},    // bought on the SKINS page
        {"Gear", "11111", nullptr, false},  // not a shape, not bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + c.locks);
        dd::PlayerPrefs::DeleteAll();
        // DeleteAll also removed the value from SetUp, so it is set again to keep the welcome gift
        // away.
        dd::PlayerPrefs::SetInt("SessionCount", 3);
        dd::PlayerPrefs::SetString("Selected", c.selected);
        dd::PlayerPrefs::SetString("object_lock_status", c.locks);
        // Calling Unlock directly writes the purchase record without needing a balance.
        if (c.unlocked) Skin(c.unlocked)->Unlock();
        Load("Loader");
        EXPECT_EQ(Slot(c.selected).selected->activeSelf(), c.used);
        Load("lvl 1");
        const auto mesh = BallMeshes().at(0)->mesh;
        EXPECT_EQ(mesh == Skin(c.selected)->mesh, c.used);
        // The fallback affects what is shown, not what is stored, so the choice takes effect again
        // once the skin is owned.
        EXPECT_EQ(dd::PlayerPrefs::GetString("Selected", ""), c.selected);  // kept as stored
    }
}

TEST_F(ShopTest, ADamagedSkinFileNamesTheFileAndTheField) {
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("digdrop-skins-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "skins");
    // An unknown field or an unknown mesh rejects the whole skin, whereas a price out of bounds
    // loses just that value: -500 is dropped, the skin loads, and its price is 0.
    const std::pair<const char*, const char*> files[] = {
        {"Misspelt", R"({"mesh": "Cone", "prize": 5})"},
        {"No Mesh", R"({"mesh": "Teapot"})"},
        {"Cheap", R"({"mesh": "Cone", "price": -500})"},
    };
    for (auto [name, body] : files)
        std::ofstream(root / "skins" / (std::string(name) + ".json")) << body;
    const std::filesystem::path saved = dd::Assets::ContentRoot();
    dd::Assets::SetContentRoot(root);
    const std::pair<const char*, const char*> expected[] = {
        {"Misspelt", "skins/Misspelt.json: field 'prize'"},
        {"No Mesh", "skins/No Mesh.json: field 'mesh'"},
    };
    for (auto [name, where] : expected) {
        std::string why;
        EXPECT_FALSE(dd::Assets::Find<BallDATA>(name, &why));
        // The reason must contain the path below the content root together with the field's name.
        EXPECT_NE(why.find(where), std::string::npos) << why;
    }
    // A price outside its bounds keeps its default, the slot's own price.
    auto cheap = dd::Assets::Find<BallDATA>("Cheap");
    ASSERT_TRUE(cheap);
    EXPECT_EQ(cheap->price, 0);
    // The content root is shared by later tests, so it is put back before the temporary directory
    // is removed.
    dd::Assets::SetContentRoot(saved);
    std::filesystem::remove_all(root);
}

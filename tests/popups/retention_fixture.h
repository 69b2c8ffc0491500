#pragma once
// Shared by the retention pop-up tests: the level fixture plus a stand-in app service that records
// links, full-screen changes and quits, and the report lines announced during the test.
#include <memory>
#include <string>
#include <vector>

#include "ads/popup_slots.h"
#include "cli/game_setup.h"
#include "cli/wiring.h"
#include "gameplay/level_fixture.h"
#include "platform/core/report_line.h"
#include "platform/services/app.h"

namespace retention_test {

struct FakeApp : dd::services::AppService {
    std::vector<std::string>* calls;
    explicit FakeApp(std::vector<std::string>* c) : calls(c) {}
    bool OpenUrl(const std::string& url) override {
        calls->push_back("open " + url);
        return true;
    }
    std::string PackageId() const override { return "com.example.dig"; }
    std::string DisplayName() const override { return "Dig Test"; }
    bool IsNetworkReachable() const override { return true; }
    void SetFullScreen(bool on) override {
        calls->push_back(on ? "fullscreen on" : "fullscreen off");
    }
    void SetScreenSleep(bool) override {}
    void Quit() override { calls->push_back("quit"); }
};

// A change of the balance: the coins the reward pop-ups and links hand to AddCoins reach the
// wallet through the shop's crediting handler, installed with the components.
struct Credit {
    int balance;
    double at;  // game time of the change
};

class RetentionTest : public level_test::LevelTest {
protected:
    std::vector<std::string> app;      // what the app service was asked, in order
    std::vector<std::string> reports;  // report lines
    std::vector<Credit> credits;
    int reportToken = 0, moneyToken = 0;

    void SetUp() override {
        LevelTest::SetUp();
        dd::services::InstallApp(std::make_unique<FakeApp>(&app));
        reportToken =
            dd::report::AddListener([this](const std::string& l) { reports.push_back(l); });
        dd::cli::RegisterAllComponents();
        dd::cli::InstallRoomHooks();
        moneyToken = GameManager::OnMoneyChange.Add([this](int balance) {
            credits.push_back({balance, engine.time().time});
        });
    }
    void TearDown() override {
        dd::cli::RemoveRoomHooks();
        GameManager::OnMoneyChange.Remove(moneyToken);
        dd::report::RemoveListener(reportToken);
        dd::services::InstallApp(nullptr);
        AdManager::instance = {};
        LevelTest::TearDown();
    }

    // A child object of `parent` (or a root), active, built at once.
    dd::GameObject* Child(const char* name, dd::GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
};

}  // namespace retention_test

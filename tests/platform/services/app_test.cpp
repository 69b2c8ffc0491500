// The App service: which links open, what the desktop hands to the browser, what headless runs
// record, and the forced network.
#include <gtest/gtest.h>

#include "platform/app/desktop_app.h"
#include "platform/core/report_line.h"
#include "platform/services/app.h"
#include "platform/services/link_policy.h"

using namespace dd;
using namespace dd::services;

TEST(LinkPolicy, OnlyWebAndStoreLinksOpen) {
    DeploymentSettings d;
    d.storeWebPage = "https://store.example/app?id=";
    // Web links pass through unchanged, and the scheme may be in capitals. A market link becomes
    // the store page plus its id, and what follows the id is dropped:
    // "com.other_game.x&referrer=menu" yields only com.other_game.x. Spaces, control characters
    // and a missing host are refused even with a web scheme.
    struct Case {
        const char* url;
        const char* opens;  // null: refused
    } cases[] = {
        {"https://www.youtube.com/", "https://www.youtube.com/"},
        {"http://digdrop.invalid/privacy?a=1&b=2", "http://digdrop.invalid/privacy?a=1&b=2"},
        {"HTTPS://example.com", "HTTPS://example.com"},
        {"market://details?id=com.digdrop.game", "https://store.example/app?id=com.digdrop.game"},
        {"market://details?id=com.other_game.x&referrer=menu",
         "https://store.example/app?id=com.other_game.x"},
        {"market://details?id=", nullptr},
        {"market://details?id=a;rm", nullptr},
        {"market://search?q=pub:someone", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"intent://scan/#Intent;end", nullptr},
        {"ftp://example.com/", nullptr},
        {"https:///path-without-host", nullptr},
        {"https:example.com", nullptr},
        {"example.com", nullptr},
        {"", nullptr},
        {"https://example.com/a b", nullptr},
        {"https://example.com/\n--new-window", nullptr},
        {"https://example.com/\x7f", nullptr},
    };
    for (const Case& c : cases) {
        LinkDecision r = DecideLink(c.url, d);
        EXPECT_EQ(r.allowed, c.opens != nullptr) << c.url << ": " << r.reason;
        if (c.opens) {
            EXPECT_EQ(r.target, c.opens) << c.url;
        } else {
            // A refusal must always say why.
            EXPECT_FALSE(r.reason.empty()) << c.url;
        }
    }
}

namespace {
// Collects report lines while it lives. The listener holds this object's address, so a Lines must
// not be copied or moved. Declaring got before token means the list exists before the first line
// can arrive, and the destructor unhooks the listener before the list goes away.
struct Lines {
    std::vector<std::string> got;
    int token = report::AddListener([this](const std::string& l) { got.push_back(l); });
    ~Lines() { report::RemoveListener(token); }
};
}  // namespace

TEST(DesktopApp, OpensTheBrowserWithAnArgumentVectorAndTheStorePageForMarketLinks) {
    std::vector<std::vector<std::string>> launched;
    bool quit = false;
    // The launcher is passed in, so no browser starts here. Returning 0 counts as a successful
    // start; the next test returns -1 for a failure.
    DesktopApp app([&] { quit = true; },
                   [&](const std::vector<std::string>& argv) {
                       launched.push_back(argv);
                       return 0;
                   });
    Lines lines;
    // The link travels as one element of the argument list and no shell reads it, so "$(reboot)"
    // stays plain text.
    EXPECT_TRUE(app.OpenUrl("https://example.com/?q=$(reboot)"));
    EXPECT_TRUE(app.OpenUrl("market://details?id=com.digdrop.game"));
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    // Two launches for three calls: the file link was refused before it reached the launcher.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/?q=$(reboot)"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{
                               "xdg-open", Deployment().storeWebPage + "com.digdrop.game"}));
    // The report keeps the link as the game asked for it, market scheme included, while the
    // launcher got the translated web address. The refused link leaves no line.
    EXPECT_EQ(lines.got, (std::vector<std::string>{"open https://example.com/?q=$(reboot)",
                                                   "open market://details?id=com.digdrop.game"}));
    app.Quit();
    EXPECT_TRUE(quit);
}

TEST(DesktopApp, ABrowserThatCannotStartIsAFailedOpen) {
    DesktopApp app({}, [](const std::vector<std::string>&) { return -1; });
    EXPECT_FALSE(app.OpenUrl("https://example.com/"));
    // A program that doesn't exist must not yield a positive result, which a caller could take for
    // a started process.
    EXPECT_FALSE(SpawnWithoutShell({"/nonexistent/xdg-open-nowhere", "https://example.com/"}) > 0);
}

TEST(RecordingApp, RecordsAllowedLinksRefusesOthersAndQuitsThroughItsHook) {
    bool quit = false;
    auto app = MakeRecordingApp([&] { quit = true; });
    Lines lines;
    EXPECT_TRUE(app->OpenUrl("market://details?id=com.digdrop.game"));
    EXPECT_FALSE(app->OpenUrl("sms:123"));
    // A single line for two calls: the sms link is refused by the same kind of rule and is not
    // recorded.
    EXPECT_EQ(lines.got, std::vector<std::string>{"open market://details?id=com.digdrop.game"});
    EXPECT_EQ(app->PackageId(), Deployment().packageId);
    EXPECT_EQ(app->DisplayName(), Deployment().displayName);
    app->Quit();
    EXPECT_TRUE(quit);
}

TEST(AppNetwork, AForcedStateWinsOverTheDevice) {
    auto recording = MakeRecordingApp();
    DesktopApp desktop({});
    // With nothing forced, the recording app reports a network whatever the machine has, which
    // keeps headless runs repeatable.
    EXPECT_TRUE(recording->IsNetworkReachable());
    // The machine running the test may or may not be online, so the expected value is asked for
    // instead of written down.
    EXPECT_EQ(desktop.IsNetworkReachable(), HasNetworkInterface());
    // The forced state is shared by the whole process, so both app objects follow it at once.
    ForceNetwork(false);
    EXPECT_FALSE(recording->IsNetworkReachable());
    EXPECT_FALSE(desktop.IsNetworkReachable());
    ForceNetwork(true);
    EXPECT_TRUE(desktop.IsNetworkReachable());
    // An empty optional lifts the force and gives the decision back to the device. It also keeps
    // the forced state from leaking into later tests.
    ForceNetwork(std::nullopt);
    EXPECT_EQ(desktop.IsNetworkReachable(), HasNetworkInterface());
}

// Every settings file against the same four kinds of damage: each gives one tagged line naming
// the file and the field, and the file's rule of the table decides what is kept.
#include <functional>

#include "ads/ad_configs.h"
#include "flow/level_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/settings_file.h"
#include "platform/services/deployment.h"
#include "platform/services/sandbox_ad_network.h"
#include "popups/promotion.h"
#include "scratch_content.h"
#include "shop/ball_data.h"

namespace {

// What the game took from one damaged file.
struct Taken {
    bool refused = false;        // nothing of the file was used
    bool goodField = false;      // the good field's value was taken
    bool spoiltDefault = false;  // the spoilt field holds its default
};

// One settings file: a good field with a value other than its default, the field each case
// spoils, a value of the wrong type for it, one outside its bounds (none when the file bounds no
// number), and the game's own way of reading the file.
struct Probe {
    dd::SettingsFile file;
    // JSON text spliced into an object as it stands, so it must open with the quoted field name
    // followed by a colon: the "not an object" case cuts at the first colon to get the bare value.
    std::string good;
    std::string spoilt;
    // Raw JSON, so a string value carries its own quotes: `"soon"`, not `soon`.
    std::string wrongType;
    std::string outside;
    std::string shown;  // in every line
    // Called once per damage case, so a reader must leave nothing behind that the next call could
    // pick up.
    std::function<Taken(const std::string& text)> read;
};

// Collects what is logged during a test into `lines`, which is how the table test sees the
// messages of readers that return only settings.
class SettingsTable : public ScratchContent {
protected:
    void SetUp() override {
        MakeContent("settings", {"settings", "skins", "scenes"});
        // The build list probe names the scene Launch, so a scene file of that name is put in
        // place.
        Write("scenes/Launch.json", R"({"objects": []})");
        // The text is copied into a string because the view need not outlive the call.
        dd::log::SetSink(
            [this](dd::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds `this`, so it is taken out before the fixture goes away.
        dd::log::SetSink(nullptr);
        ScratchContent::TearDown();
    }

    // The promotion, skin and build list readers go through a file, so they write the case's text
    // into the scratch content first; the others parse the text directly. Some readers capture
    // `this`, so the probes must not outlive the fixture.
    std::vector<Probe> Probes() {
        std::vector<Probe> probes;
        probes.push_back({dd::SettingsFile::AdConfigs, R"("IsAdsOn": 1)", "AdDelay", R"("soon")",
                          "18446744073709551615", "content/settings/ad_configs.json",
                          [](const std::string& text) {
                              Ad_Configs c =
                                  ParseAdConfigs(text, "content/settings/ad_configs.json");
                              // Refusal is read off the good field: IsAdsOn was given as 1, so 0
                              // means that the valid value was dropped along with the spoilt one.
                              return Taken{c.IsAdsOn == 0, c.IsAdsOn == 1, c.AdDelay == 90};
                          }});
        probes.push_back(
            {dd::SettingsFile::Physics, R"("velocityIterations": 20)", "defaultFriction", "[1]",
             "11", "content/settings/physics.json", [](const std::string& text) {
                 dd::PhysicsSettings s =
                     dd::ParsePhysicsSettings(text, "content/settings/physics.json");
                 // `refused` is fixed at false here and in other probes whose file gives up single
                 // fields. If such a file's rule changed to RefusesRecord, the table test would
                 // fail until its probe could detect a refusal.
                 return Taken{false, s.velocityIterations == 20,
                              s.defaultFriction == dd::PhysicsSettings{}.defaultFriction};
             }});
        probes.push_back({dd::SettingsFile::SandboxAds, R"("seed": 9)", "fillRate", "true", "2",
                          "content/settings/sandbox_ads.json", [](const std::string& text) {
                              auto s = dd::services::ParseSandboxAdSettings(
                                  text, "content/settings/sandbox_ads.json");
                              return Taken{
                                  false, s.seed == 9,
                                  s.fillRate == dd::services::SandboxAdSettings{}.fillRate};
                          }});
        // The empty `outside` leaves out the bounds case, as for the other files without a bounded
        // number.
        probes.push_back(
            {dd::SettingsFile::Deployment, R"("displayName": "Dig")", "packageId", "{}", "",
             "content/settings/deployment.json", [](const std::string& text) {
                 auto s = dd::services::ParseDeploymentSettings(text,
                                                                "content/settings/deployment.json");
                 return Taken{false, s.displayName == "Dig",
                              s.packageId == dd::services::DeploymentSettings{}.packageId};
             }});
        probes.push_back(
            {dd::SettingsFile::Promotion, R"("MgImgList": ["a missing picture"])", "ExitAdTexture",
             "5", "", "content/settings/promotion.json", [this](const std::string& text) {
                 Write("settings/promotion.json", text);
                 PromotionSettings s = LoadPromotion(dir_ / "settings" / "promotion.json");
                 // A missing picture keeps its position.
                 return Taken{false, s.MgImgList.size() == 1, !s.ExitAdTexture};
             }});
        probes.push_back(
            {dd::SettingsFile::Skin, R"("price": 750)", "upgradeItem", R"("many")", "-1",
             "content/skins/Probe.json", [this](const std::string& text) {
                 Write("skins/Probe.json", text);
                 auto skin = dd::Assets::Find<BallDATA>("Probe");
                 // Every case reuses the name Probe, so the asset is dropped after each read to
                 // let the next case's text be loaded.
                 dd::Assets::Remove<BallDATA>("Probe");
                 // A null skin is the refusal. It also counts as `spoiltDefault`, since no spoilt
                 // value was kept; a skin that did load must show upgradeItem at 0.
                 return Taken{!skin, skin && skin->price == 750, !skin || skin->upgradeItem == 0};
             }});
        probes.push_back(
            {dd::SettingsFile::Levels, R"("generated": false)", "proofSeeds", R"("all")", "51",
             "content/settings/levels.json", [](const std::string& text) {
                 LevelSettings s = ParseLevelSettings(text, "content/settings/levels.json");
                 return Taken{false, !s.generated, s.proofSeeds == LevelSettings{}.proofSeeds};
             }});
        probes.push_back({dd::SettingsFile::BuildList, R"("scenes": ["Launch"])", "scenes", "7", "",
                          "content/scenes/build.json", [this](const std::string& text) {
                              Write("scenes/build.json", text);
                              dd::Engine engine;
                              // A list set beforehand makes a refusal visible: the load must fail
                              // and "Old" must still be there. The engine is new on each call, so
                              // no list carries over between cases.
                              engine.scenes().SetBuildList({"Old"});
                              std::string error;
                              bool read =
                                  dd::LoadBuildList(dd::BuildListFile(), engine.scenes(), error);
                              const bool old =
                                  engine.scenes().buildList() == std::vector<std::string>{"Old"};
                              return Taken{!read && old, read, old};
                          }});
        return probes;
    }

    std::vector<std::string> lines;
};

// The loop runs over the game's own rule table, not over the probes, so a new row there fails at
// the ASSERT until it gets a probe.
TEST_F(SettingsTable, EveryFileNamesTheBadFieldAndKeepsToItsRule) {
    std::vector<Probe> probes = Probes();
    for (const dd::SettingsRule& rule : dd::SettingsRules()) {
        auto probe = std::find_if(probes.begin(), probes.end(),
                                  [&](const Probe& p) { return p.file == rule.file; });
        ASSERT_NE(probe, probes.end()) << rule.tag << " has no probe";
        const bool refuses = rule.badField == dd::BadField::RefusesRecord;
        // The build list's one field is both the good and the spoilt one.
        const bool sameField = probe->good.rfind("\"" + probe->spoilt + "\"", 0) == 0;
        // Leaving the good field out avoids giving the same key twice. The build list case becomes
        // `{"scenes": 7}`, while the sandbox one is `{"seed": 9, "fillRate": true}`.
        const std::string good = sameField ? "" : probe->good + ", ";
        struct Case {
            std::string name, text, field;  // field: "" for the file as a whole
        };
        // For the sandbox file the third text is `[ 9]`, valid JSON of the wrong shape. The
        // unknown-field text leaves the spoilt field out, so its default must stand there too.
        std::vector<Case> cases = {
            {"a number beyond a double", "{" + good + "\"" + probe->spoilt + "\": 1e999}",
             probe->spoilt},
            {"the wrong type", "{" + good + "\"" + probe->spoilt + "\": " + probe->wrongType + "}",
             probe->spoilt},
            {"not an object", "[" + probe->good.substr(probe->good.find(':') + 1) + "]", ""},
            {"an unknown field", "{" + probe->good + ", \"Unknown\": 1}", "Unknown"},
        };
        if (!probe->outside.empty())
            cases.push_back({"a number outside its bounds",
                             "{" + good + "\"" + probe->spoilt + "\": " + probe->outside + "}",
                             probe->spoilt});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rule.tag) + ", " + c.name + ": " + c.text);
            // A line left from the previous case could otherwise satisfy this one.
            lines.clear();
            const Taken taken = probe->read(c.text);
            // For example `SANDBOX ADS: content/settings/sandbox_ads.json: field 'fillRate': `.
            // Just this start is compared, so the wording after it is free to differ by file and
            // damage.
            const std::string start = std::string(rule.tag) + ": " + probe->shown + ": " +
                                      (c.field.empty() ? "" : "field '" + c.field + "': ");
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(start, 0) == 0; }))
                << "no line starting \"" << start << "\" in:\n"
                << (lines.empty() ? "" : lines[0]);
            EXPECT_TRUE(taken.spoiltDefault);
            // The case is recognised by its name, so this text must match the one pushed above.
            const bool outside = c.name == "a number outside its bounds";
            // Tested before `refuses`, because a number out of bounds does not refuse the record
            // even in a file whose rule is RefusesRecord.
            if (outside) {
                // In every file: that field keeps its default, the rest is read.
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                    return l.rfind(start, 0) == 0 && l.ends_with("; using the default");
                }));
                EXPECT_FALSE(taken.refused);
                EXPECT_TRUE(taken.goodField);
            } else if (refuses) {
                EXPECT_TRUE(taken.refused);
                // The refusal has its own line, compared whole with the outcome text from the
                // table.
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                    return l == std::string(rule.tag) + ": " + probe->shown + ": " + rule.outcome;
                }));
            } else {
                // One bad field costs that field only; a file that is no object costs them all.
                EXPECT_EQ(taken.goodField, !c.field.empty());
            }
        }
    }
}

// The overflowing numbers that used to end the game, in place in the shipped files.
TEST_F(SettingsTable, AnOverflowingNumberCostsItsFieldOnly) {
    std::vector<std::string> problems;
    Ad_Configs c =
        ParseAdConfigs(R"({"IsAdsOn": 1, "CurrentVersion": 1e999})", "ads.json", &problems);
    // The ad settings are given up whole: IsAdsOn was validly 1 and still reads 0.
    EXPECT_EQ(c.IsAdsOn, 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "AD SETTINGS: ads.json: field 'CurrentVersion': number overflow parsing '1e999' "
              "(numbers must fit a double)");
    // Emptied so that the exact comparison below covers the sandbox file alone.
    problems.clear();
    auto s = dd::services::ParseSandboxAdSettings(
        R"({"fillRate": 1e999, "errors": {"NoFill": 2, "NetworkError": -1e999}, "seed": 4})",
        "sandbox.json", &problems);
    // The seed stands after both bad numbers in the text and is still taken.
    EXPECT_EQ(s.seed, 4u);
    EXPECT_EQ(s.fillRate, dd::services::SandboxAdSettings{}.fillRate);
    // One bad entry costs the whole map: NoFill was a valid 2 and is dropped with NetworkError.
    EXPECT_TRUE(s.errors.empty());
    // Count and order both matter in this comparison. The line for `errors` comes first although
    // `fillRate` stands first in the text.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "SANDBOX ADS: sandbox.json: field 'errors.NetworkError': number overflow parsing "
                  "'-1e999' (numbers must fit a double); using the default",
                  "SANDBOX ADS: sandbox.json: field 'fillRate': number overflow parsing '1e999' "
                  "(numbers must fit a double); using the default"}));
}

}  // namespace

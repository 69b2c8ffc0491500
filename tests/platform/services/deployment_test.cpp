// The deployment file: the shipped one reads whole; damage is named by file and field and
// leaves the defaults in place.
#include <gtest/gtest.h>

#include "platform/services/deployment.h"

using namespace dd::services;

// An empty loadError means that the file was found and each of its fields was accepted.
TEST(Deployment, TheShippedFileReadsWhole) {
    EXPECT_EQ(Deployment().loadError, "");
    EXPECT_EQ(Deployment().packageId, "com.digdrop.game");
}

TEST(Deployment, ReadFieldsReplaceTheDefaults) {
    DeploymentSettings s = ParseDeploymentSettings(
        R"({"packageId": "com.studio.dig", "displayName": "Dig!", "rewardedUnitId": "unit-7",
            "privacyPolicy": "https://studio.example/privacy",
            "moreGamesPage": "https://studio.example/games"})",
        "deployment.json");
    EXPECT_EQ(s.loadError, "");
    EXPECT_EQ(s.packageId, "com.studio.dig");
    EXPECT_EQ(s.displayName, "Dig!");
    EXPECT_EQ(s.rewardedUnitId, "unit-7");
    EXPECT_EQ(s.privacyPolicy, "https://studio.example/privacy");
    EXPECT_EQ(s.moreGamesPage, "https://studio.example/games");
    // Compared with a freshly made struct and not with a literal, so changing the default does not
    // break this test.
    EXPECT_EQ(s.bannerUnitId, DeploymentSettings{}.bannerUnitId);  // absent: default
}

TEST(Deployment, DamageIsNamedByFileAndFieldAndKeepsTheDefaults) {
    const DeploymentSettings defaults;
    // The last syntax error row is empty text, refused at column 1. The unfinished object before
    // it has 22 characters, so its error is at column 23, just past the comma, where another key
    // should start. The packageID row shows that keys are matched by exact case.
    struct Case {
        const char* json;
        // A part of the message to be found anywhere in loadError, so rows may leave out how it
        // ends.
        const char* says;
    } cases[] = {
        {R"({"packageId": 7})", "f.json: field 'packageId': expected a string, got 7"},
        {R"({"packageId": "com.x; rm -rf"})", "f.json: field 'packageId': expected a package id"},
        {R"({"displayName": ""})", "f.json: field 'displayName': expected a name"},
        {R"({"bannerUnitId": null})", "f.json: field 'bannerUnitId': expected a string, got null"},
        {R"({"privacyPolicy": "file:///etc"})", "f.json: field 'privacyPolicy': expected an http"},
        {R"({"storeWebPage": "market://details?id="})", "f.json: field 'storeWebPage'"},
        {R"({"facebookPage": "https://a b"})", "f.json: field 'facebookPage'"},
        {R"({"packageID": "com.x"})", "f.json: field 'packageID': unknown field"},
        {R"({"packageId": "com.x",)", "f.json: line 1, column 23: JSON syntax error"},
        {R"(["com.x"])", "f.json: expected an object of DeploymentSettings fields"},
        {"", "f.json: line 1, column 1: JSON syntax error"},
    };
    for (const Case& c : cases) {
        DeploymentSettings s = ParseDeploymentSettings(c.json, "f.json");
        EXPECT_NE(s.loadError.find(c.says), std::string::npos) << c.json << " -> " << s.loadError;
        // These three are checked after each row, whichever field it damages. In the unfinished
        // object the package id itself is well formed, yet the default must stand: text that does
        // not parse as a whole contributes nothing.
        EXPECT_EQ(s.packageId, defaults.packageId) << c.json;
        EXPECT_EQ(s.displayName, defaults.displayName) << c.json;
        EXPECT_EQ(s.storeWebPage, defaults.storeWebPage) << c.json;
    }
    // A damaged field does not cost the good ones.
    DeploymentSettings s =
        ParseDeploymentSettings(R"({"twitterPage": 3, "youtubePage": "https://yt.example/"})", "f");
    // Fields are judged one by one, so the good page is taken although the field beside it is
    // refused.
    EXPECT_EQ(s.youtubePage, "https://yt.example/");
    EXPECT_EQ(s.loadError, "f: field 'twitterPage': expected a string, got 3; using the default");
}

TEST(Deployment, AMissingFileGivesTheDefaultsAndSaysSo) {
    // A missing file is no exception: the caller gets usable settings, and loadError is the only
    // sign that they are all defaults.
    DeploymentSettings s = LoadDeploymentSettings("/nonexistent/deployment.json");
    EXPECT_EQ(s.loadError, "/nonexistent/deployment.json: no such file; using all defaults");
    EXPECT_EQ(s.packageId, DeploymentSettings{}.packageId);
}

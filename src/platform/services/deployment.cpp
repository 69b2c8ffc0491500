/*
 * Turns the deployment JSON into a DeploymentSettings that starts from the built-in defaults, so a
 * missing or rejected field keeps its default. LoadDeploymentSettings reads the file,
 * ParseDeploymentSettings checks each key against the kFields table and gathers the complaints in
 * loadError, and Deployment() does this once, logs the complaints and shares the result for the
 * rest of the run.
 */
#include "platform/services/deployment.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene_io/assets.h"
#include "platform/services/link_policy.h"

namespace dd::services {
namespace {
using Check = bool (*)(const std::string&);

bool NotEmpty(const std::string& s) {
    return !s.empty();
}
bool IsPackageId(const std::string& s) {
    // An empty string holds no forbidden character and would pass the search, hence the separate
    // test.
    return !s.empty() && s.find_first_not_of(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789._") == std::string::npos;
}
bool IsWebLink(const std::string& s) {
    return (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) &&
           DecideLink(s, DeploymentSettings{}).allowed;
}

struct Field {
    const char* name;
    std::string DeploymentSettings::*member;
    Check check;
    const char* wants;
};

// A new string setting needs an entry here as well as its member, or its key is reported as
// unknown. loadError has no entry, so the file cannot set it.
const Field kFields[] = {
    {"packageId", &DeploymentSettings::packageId, IsPackageId,
     "a package id of letters, digits, dots and underscores"},
    {"displayName", &DeploymentSettings::displayName, NotEmpty, "a name"},
    {"interstitialUnitId", &DeploymentSettings::interstitialUnitId, NotEmpty, "an ad unit id"},
    {"rewardedUnitId", &DeploymentSettings::rewardedUnitId, NotEmpty, "an ad unit id"},
    {"bannerUnitId", &DeploymentSettings::bannerUnitId, NotEmpty, "an ad unit id"},
    {"promotionHost", &DeploymentSettings::promotionHost, IsWebLink, "an http or https link"},
    {"facebookPage", &DeploymentSettings::facebookPage, IsWebLink, "an http or https link"},
    {"youtubePage", &DeploymentSettings::youtubePage, IsWebLink, "an http or https link"},
    {"twitterPage", &DeploymentSettings::twitterPage, IsWebLink, "an http or https link"},
    {"instagramPage", &DeploymentSettings::instagramPage, IsWebLink, "an http or https link"},
    {"privacyPolicy", &DeploymentSettings::privacyPolicy, IsWebLink, "an http or https link"},
    {"moreGamesPage", &DeploymentSettings::moreGamesPage, IsWebLink, "an http or https link"},
    {"storeWebPage", &DeploymentSettings::storeWebPage, IsWebLink, "an http or https link"},
};
}  // namespace

DeploymentSettings ParseDeploymentSettings(std::string_view jsonText, const std::string& fileName) {
    DeploymentSettings settings;
    std::vector<std::string> problems;
    auto problem = [&](const std::string& field, const std::string& what) {
        problems.push_back(fileName + ": field '" + field + "': " + what);
    };
    // With exceptions turned off, a syntax error or an empty text gives a discarded value instead
    // of throwing.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        settings.loadError = fileName + ": not a JSON object";
        return settings;
    }
    for (const auto& [key, value] : doc.items()) {
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (key == f.name) field = &f;
        // A rejected field is skipped alone and the good ones are still stored, so loadError can
        // be set while part of the file is in effect.
        if (!field) {
            problem(key, "unknown field");
            continue;
        }
        if (!value.is_string()) {
            problem(key, std::string("wants ") + field->wants + " as a string");
            continue;
        }
        std::string text = value.get<std::string>();
        if (!field->check(text)) {
            problem(key, std::string("wants ") + field->wants + ", not '" + text + "'");
            continue;
        }
        settings.*(field->member) = text;
    }
    for (size_t i = 0; i < problems.size(); ++i)
        settings.loadError += (i ? "; " : "") + problems[i];
    return settings;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file) {
    std::string name = Assets::DisplayPath(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DeploymentSettings defaults;
        defaults.loadError = name + ": cannot be read";
        return defaults;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDeploymentSettings(text.str(), name);
}

const DeploymentSettings& Deployment() {
    static const DeploymentSettings settings = [] {
        DeploymentSettings s =
            LoadDeploymentSettings(Assets::ContentRoot() / "settings" / "deployment.json");
        if (!s.loadError.empty()) log::Error("DEPLOYMENT: ", s.loadError);
        return s;
    }();
    return settings;
}

}  // namespace dd::services

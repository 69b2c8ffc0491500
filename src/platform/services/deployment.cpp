/*
 * Turns the deployment JSON into a DeploymentSettings and keeps one result for the run. Parsing
 * text and loading a file take the same path: the field table is registered, a SettingsReader
 * fills a struct that starts with its defaults, and the problems it collected are folded into
 * loadError. The checkers named in the table decide which names, package ids and links are
 * accepted.
 */
#include "platform/services/deployment.h"

#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"
#include "platform/services/link_policy.h"

namespace dd::services {
namespace {

bool NotEmpty(const std::string& s, DecodeContext& ctx) {
    return !s.empty() || ctx.Fail("expected a name, got \"\"");
}
bool IsPackageId(const std::string& s, DecodeContext& ctx) {
    return (!s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789._") == std::string::npos) ||
           ctx.Fail("expected a package id of letters, digits, dots and underscores, got " +
                    codec::Describe(s));
}
// DecideLink also allows market links, so the prefix test has to keep them out here. It gets
// default settings because the real ones are still being read: asking Deployment() at this point
// would re-enter its unfinished static.
bool IsWebLink(const std::string& s, DecodeContext& ctx) {
    return ((s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) &&
            DecideLink(s, DeploymentSettings{}).allowed) ||
           ctx.Fail("expected an http or https link, got " + codec::Describe(s));
}

void RegisterDeploymentFields() {
    using D = DeploymentSettings;
    // A static initialiser runs once, so both entry points can call this before each read.
    static const StructInfo& fields =
        SettingsRecord<D>("DeploymentSettings")
            .Field("packageId", &D::packageId, IsPackageId)
            .Field("displayName", &D::displayName, NotEmpty)
            .Field("interstitialUnitId", &D::interstitialUnitId, NotEmpty)
            .Field("rewardedUnitId", &D::rewardedUnitId, NotEmpty)
            .Field("bannerUnitId", &D::bannerUnitId, NotEmpty)
            .Field("promotionHost", &D::promotionHost, IsWebLink)
            .Field("facebookPage", &D::facebookPage, IsWebLink)
            .Field("youtubePage", &D::youtubePage, IsWebLink)
            .Field("twitterPage", &D::twitterPage, IsWebLink)
            .Field("instagramPage", &D::instagramPage, IsWebLink)
            .Field("privacyPolicy", &D::privacyPolicy, IsWebLink)
            .Field("moreGamesPage", &D::moreGamesPage, IsWebLink)
            .Field("storeWebPage", &D::storeWebPage, IsWebLink);
    (void)fields;
}

// loadError: the reader's lines without their tag, one after the other.
void NoteProblems(DeploymentSettings& settings, const std::vector<std::string>& problems) {
    const std::string tag = std::string(RuleOf(SettingsFile::Deployment).tag) + ": ";
    // With the tag T, the lines "T: a" and "T: b" become "a; b". A line without the tag is added
    // unchanged, and no lines leave loadError empty.
    for (const std::string& line : problems)
        settings.loadError += (settings.loadError.empty() ? "" : "; ") +
                              (line.rfind(tag, 0) == 0 ? line.substr(tag.size()) : line);
}

}  // namespace

DeploymentSettings ParseDeploymentSettings(std::string_view jsonText, const std::string& fileName) {
    RegisterDeploymentFields();
    DeploymentSettings settings;
    std::vector<std::string> problems;
    SettingsReader(SettingsFile::Deployment, fileName, &problems).Read(jsonText, settings);
    NoteProblems(settings, problems);
    return settings;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file) {
    RegisterDeploymentFields();
    DeploymentSettings settings;
    std::vector<std::string> problems;
    SettingsReader(SettingsFile::Deployment, Assets::DisplayPath(file), &problems)
        .ReadFile(file, settings);
    NoteProblems(settings, problems);
    return settings;
}

// The reader has logged each problem as it met it.
const DeploymentSettings& Deployment() {
    // Loaded at the first call and then kept, so a later change to the file has no effect during
    // the run.
    static const DeploymentSettings settings =
        LoadDeploymentSettings(Assets::ContentRoot() / "settings" / "deployment.json");
    return settings;
}

}  // namespace dd::services

#pragma once
// Settings of the deployment, shipped as content/settings/deployment.json: who the game is and
// where its links go. Read once, on first use; a damaged file or field is reported with the file
// and field named, and the defaults below are used for what could not be read.
#include <string>

namespace dd::services {

struct DeploymentSettings {
    std::string packageId = "com.digdrop.game";
    std::string displayName = "Dig Drop";
    // Ad unit identifiers of the primary network, one per format.
    std::string interstitialUnitId = "sandbox-interstitial";
    std::string rewardedUnitId = "sandbox-rewarded";
    std::string bannerUnitId = "sandbox-banner";
    // Where the promotion lists of the game's category live; nothing fetches from it.
    std::string promotionHost = "https://promo.digdrop.invalid";
    // Pages the social panel, the store and the settings link to.
    std::string facebookPage = "https://www.facebook.com/";
    std::string youtubePage = "https://www.youtube.com/";
    std::string twitterPage = "https://twitter.com/";
    std::string instagramPage = "https://www.instagram.com/";
    std::string privacyPolicy = "https://digdrop.invalid/privacy";
    // The store page listing the developer's games (the menu's "more games").
    std::string moreGamesPage = "https://digdrop.invalid/games";
    // The store's web page for an id, used where market links cannot open (the desktop):
    // this prefix followed by the id.
    std::string storeWebPage = "https://play.google.com/store/apps/details?id=";
    // Empty when the file was read whole; otherwise what was wrong (file and field). The ad
    // layer stays off then, since unit ids may be wrong.
    std::string loadError;
};

const DeploymentSettings& Deployment();

}  // namespace dd::services

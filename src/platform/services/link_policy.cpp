/*
 * Decides whether a link may be opened and which address is handed on for it. DecideLink depends
 * only on the text and the settings it is given, and has no side effects. AcceptLink runs it with
 * the shipped settings, then logs the refusal or announces the link.
 */
#include "platform/services/link_policy.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/report_line.h"

namespace dd::services {
namespace {
LinkDecision Refuse(std::string reason) {
    return {false, "", std::move(reason)};
}

bool IsPackageIdChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
}
}  // namespace

LinkDecision DecideLink(std::string_view url, const DeploymentSettings& deployment) {
    if (url.empty()) return Refuse("empty link");
    bool unsafe = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and count
        // as control characters, so UTF-8 text would be refused.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (unsafe) return Refuse("the link holds spaces or control characters");
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Refuse("the link has no scheme");
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//" || rest.size() < 3 || rest[2] == '/')
            return Refuse("an " + scheme + " link without a host");
        return {true, std::string(url), ""};
    }
    if (scheme == "market") {
        constexpr std::string_view kDetails = "//details?id=";
        if (rest.substr(0, kDetails.size()) != kDetails)
            return Refuse("a market link other than details?id=");
        std::string_view id = rest.substr(kDetails.size());
        // Further parameters are dropped: "com.a.b&x=1" gives "com.a.b". Without an '&', find
        // gives npos and the whole rest is kept.
        id = id.substr(0, id.find('&'));
        if (id.empty() || !std::all_of(id.begin(), id.end(), IsPackageIdChar))
            return Refuse("a market link without a valid app id");
        return {true, deployment.storeWebPage + std::string(id), ""};
    }
    return Refuse("the scheme '" + scheme + "' is not opened (http, https and market only)");
}

std::optional<std::string> AcceptLink(std::string_view url) {
    LinkDecision d = DecideLink(url, Deployment());
    if (!d.allowed) {
        log::Warn("app: link refused: ", d.reason, ": ", url);
        return std::nullopt;
    }
    // The report shows the link as given, while the caller gets the target; the two differ for
    // market links.
    report::Line("open " + std::string(url));
    return d.target;
}

}  // namespace dd::services

#pragma once
// Which links the game may open, and what the desktop opens for them. Only http, https and
// market links are opened; a market link ("market://details?id=ID") opens the store's web page
// for the same id (DeploymentSettings::storeWebPage + ID), since a desktop has no store app.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/deployment.h"

namespace dd::services {

struct LinkDecision {
    bool allowed = false;
    std::string target;  // what to hand to the browser, when allowed
    std::string reason;  // why not, when refused
};

// Refused: other schemes, an http(s) link without a host, a market link that names no app id,
// and links holding spaces or control characters.
LinkDecision DecideLink(std::string_view url, const DeploymentSettings& deployment);

}  // namespace dd::services

namespace dd::services {

// What an AppService does first in OpenUrl: decides with the shipped deployment settings; a
// refused link is logged ("app: link refused: ...") and gives nullopt; an allowed one is
// announced as the report line "open <url>" (the link as the game gave it) and gives the target.
std::optional<std::string> AcceptLink(std::string_view url);

}  // namespace dd::services

#pragma once
// Events of note announced by game code as stable one-line texts, for example "popup RatePage
// open", "toast Reward Ad not available at this time", "open https://...". The command line's
// --report prints them; tests and the autoplay bot listen. With no listener a line goes nowhere.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace dd::report {

using Listener = std::function<void(const std::string& line)>;

// Hands `line` to every listener, in the order they were added.
void Line(std::string_view line);
// Returns a token for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int token);

}  // namespace dd::report

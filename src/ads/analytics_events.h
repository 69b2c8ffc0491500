#pragma once
// The game's own analytics events, each with one string parameter, sent through the analytics
// bridge when it is there (dropped otherwise). Keep them few and stable: dashboards count them.
// They are listed in docs/architecture.md.
//   level_start    level=<n>       a level scene has started
//   level_win      level=<n>       the level was won
//   level_fail     level=<n>       the level was failed
//   ad_shown       format=<f>      an ad went on screen: interstitial, rewarded or banner
//   reward_granted format=rewarded a reward video's callback was told the reward was earned
void LogLevelStart(int level);
void LogLevelWin(int level);
void LogLevelFail(int level);
// Also the report line "ad <format> shown".
void ReportAdShown(const char* format);
void LogRewardGranted();

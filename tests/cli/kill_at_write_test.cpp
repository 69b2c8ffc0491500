// A first launch that claims the welcome gift and buys a skin, killed at each of its durable store
// writes in turn, before and after the commit: after every kill the store holds a state the
// player could have seen, never coins without the skin or the gift, nor a claim without its coins.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "cli/run_fixture.h"
#include "processes.h"

using namespace run_test;

namespace {

struct Stored {
    std::string money, claimed, cone;
    bool operator<(const Stored& o) const {
        return std::tie(money, claimed, cone) < std::tie(o.money, o.claimed, o.cone);
    }
};

// What a player can be left with: nothing yet, the gift claimed, or the gift and the Cone.
bool Consistent(const Stored& s) {
    const bool untouched =
        (s.money == "<none>" || s.money == "50000") && s.claimed == "<none>" && s.cone == "<none>";
    const bool claimed = s.money == "51000" && s.claimed == "1" && s.cone == "<none>";
    const bool bought = s.money == "43000" && s.claimed == "1" && s.cone == "1";
    return untouched || claimed || bought;
}

}  // namespace

TEST(KillAtWrite, AClaimAndAPurchaseAreWholeAfterAKillAtAnyOfTheirWrites) {
    DD_NEEDS_PROCESSES();
    fs::path scriptDir = FreshDir("kill-at-write-s");
    fs::create_directories(scriptDir);
    const fs::path script = scriptDir / "session.txt";
    std::ofstream(script) << "ads nofill\nwait 10\npress CLAIM\nwait 1\n"
                             "press SKINS\nwait 1\npress Cone\nwait 1\n";
    std::set<Stored> seen;
    for (const char* stage : {"before", "after"}) {
        bool finished = false;
        for (int n = 1; n <= 200 && !finished; ++n) {
            SCOPED_TRACE(testing::Message() << "killed at write " << n << " " << stage);
            fs::path dir = FreshDir("kill-at-write");
            const std::string at = std::to_string(n) + ":" + stage;
            setenv("DD_PREFS_KILL_AT_WRITE", at.c_str(), 1);
            RunResult r = RunGame("--headless --seed 1 --script '" + script.string() +
                                  "' --data-dir '" + dir.string() + "'");
            unsetenv("DD_PREFS_KILL_AT_WRITE");
            finished = r.exitCode == 0;  // the session made fewer than n writes
            const Stored s{Pref(dir, "Money"), Pref(dir, "WelcomeGiftClaimed"),
                           Pref(dir, "ConeIsUnlocked")};
            EXPECT_TRUE(Consistent(s)) << "Money " << s.money << ", WelcomeGiftClaimed "
                                       << s.claimed << ", ConeIsUnlocked " << s.cone;
            seen.insert(s);
            fs::remove_all(dir);
        }
        EXPECT_TRUE(finished) << "the session never ran to its end";
    }
    // The kills landed inside the session: some before the claim, some between claim and
    // purchase, and the whole session once no kill was left to come.
    EXPECT_EQ(seen.size(), 3u);
    fs::remove_all(scriptDir);
}

// A first launch that claims the welcome gift and buys a skin, and returns that claim the daily
// gift and the offline earnings, each killed at every one of its durable store writes in turn,
// before and after the commit: after every kill the store holds a state the player could have seen,
// never coins without the skin or the gift, nor a claim without its coins.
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

// Runs `steps` killed at each durable write in turn (before, then after its commit), each time
// on a fresh copy of `from` (or a fresh data directory), until a run makes fewer writes than the
// kill waits for; every store a kill leaves must pass `consistent`. Returns the states seen.
template <class Check>
std::set<Stored> KillAtEveryWrite(const std::string& steps, const fs::path& from,
                                  Check consistent) {
    fs::path scriptDir = FreshDir("kill-at-write-s");
    fs::create_directories(scriptDir);
    const fs::path script = scriptDir / "session.txt";
    std::ofstream(script) << steps;
    std::set<Stored> seen;
    for (const char* stage : {"before", "after"}) {
        bool finished = false;
        for (int n = 1; n <= 200 && !finished; ++n) {
            SCOPED_TRACE(testing::Message() << "killed at write " << n << " " << stage);
            fs::path dir = FreshDir("kill-at-write");
            if (!from.empty()) fs::copy(from, dir, fs::copy_options::recursive);
            const std::string at = std::to_string(n) + ":" + stage;
            setenv("DD_PREFS_KILL_AT_WRITE", at.c_str(), 1);
            RunResult r = RunGame("--headless --seed 1 --script '" + script.string() +
                                  "' --data-dir '" + dir.string() + "'");
            unsetenv("DD_PREFS_KILL_AT_WRITE");
            finished = r.exitCode == 0;  // the session made fewer than n writes
            const Stored s{Pref(dir, "Money"), Pref(dir, "WelcomeGiftClaimed"),
                           Pref(dir, "ConeIsUnlocked")};
            EXPECT_TRUE(consistent(s)) << "Money " << s.money << ", WelcomeGiftClaimed "
                                       << s.claimed << ", ConeIsUnlocked " << s.cone;
            seen.insert(s);
            fs::remove_all(dir);
        }
        EXPECT_TRUE(finished) << "the session never ran to its end";
    }
    fs::remove_all(scriptDir);
    return seen;
}

const char* kFirstLaunch =
    "ads nofill\nwait 10\npress CLAIM\nwait 1\npress SKINS\nwait 1\npress Cone\nwait 1\n";

}  // namespace

TEST(KillAtWrite, AClaimAndAPurchaseAreWholeAfterAKillAtAnyOfTheirWrites) {
    DD_NEEDS_PROCESSES();
    // Kills landed before the claim, between claim and purchase, and after both.
    EXPECT_EQ(KillAtEveryWrite(kFirstLaunch, {}, Consistent).size(), 3u);
}

// The first launch played to its end, then a return later that claims what the absence pays.
TEST(KillAtWrite, AReturnsRewardIsPaidWholeOrNotAtAllAfterAKillAtAnyOfItsWrites) {
    DD_NEEDS_PROCESSES();
    fs::path first = FreshDir("kill-at-write-first");
    fs::path scriptDir = FreshDir("kill-at-write-first-s");
    fs::create_directories(scriptDir);
    std::ofstream(scriptDir / "s.txt") << kFirstLaunch;
    ASSERT_EQ(RunGame("--headless --seed 1 --script '" + (scriptDir / "s.txt").string() +
                      "' --data-dir '" + first.string() + "'")
                  .exitCode,
              0);
    ASSERT_EQ(Pref(first, "Money"), "43000");
    struct Return {
        const char* page;
        int hours;
        const char* paid;  // the balance once it is claimed
    };
    for (const Return& ret :
         {Return{"daily gift", 25, "44000"}, Return{"offline earnings", 3, "43600"}}) {
        SCOPED_TRACE(ret.page);
        const std::string steps =
            "clock +" + std::to_string(ret.hours) + "\nads nofill\nwait 10\npress CLAIM\nwait 1\n";
        const auto seen = KillAtEveryWrite(steps, first, [&](const Stored& s) {
            return (s.money == "43000" || s.money == ret.paid) && s.claimed == "1" && s.cone == "1";
        });
        EXPECT_EQ(seen.size(), 2u);  // some kills before the coins, some after
    }
    fs::remove_all(first);
    fs::remove_all(scriptDir);
}

// The reward broker's promise under the network's thread: whatever the order and number of a
// video's end events, and whatever arrives late from earlier videos, every callback runs at most
// once, on the main thread, and with the reward exactly when it was earned and closed.
#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "ads/ads_fixture.h"

using namespace ads_test;

TEST_F(AdsTest, RandomEventOrdersFromAnotherThreadInvokeEachCallbackAtMostOnceOnTheMainThread) {
    MakeManager();
    manager->RunActions(Actiontype::Menu_Play, 1, 0);  // the first video
    std::mt19937 rng(20261223);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::map<int, std::vector<bool>> calls;  // callback number -> the results it was given
    std::map<int, bool> expected;            // callbacks that must have run, and with what
    std::atomic<int> offMainThread{0};
    std::vector<std::shared_ptr<ScriptedAd>> earlier;
    std::vector<int> replaced;
    int next = 0;
    auto ask = [&] {
        int id = next++;
        manager->ShowRewardVideoWithCallback([&, id](bool rewarded) {
            calls[id].push_back(rewarded);
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
        });
        return id;
    };
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };

    for (int round = 0; round < 2000; ++round) {
        if (!adapter->IsRewardedAdLoaded()) Load("rewarded");
        ASSERT_TRUE(adapter->IsRewardedAdLoaded()) << "round " << round;
        std::shared_ptr<ScriptedAd> shown = net->Last("rewarded");
        int id = ask();
        ASSERT_TRUE(shown->shown);

        // This video's events, with repeats, and late ones of earlier videos, shuffled.
        std::vector<std::function<void()>> events;
        int earned = std::uniform_int_distribution<>(0, 2)(rng);
        int closed = std::uniform_int_distribution<>(0, 2)(rng);
        for (int i = 0; i < earned; ++i) events.push_back([shown] { shown->rewarded.earned({}); });
        for (int i = 0; i < closed; ++i) events.push_back([shown] { shown->rewarded.closed(); });
        if (chance(0.5)) events.push_back([shown] { shown->rewarded.opening(); });
        for (int i = 0; i < 2 && !earlier.empty(); ++i) {
            auto old = earlier[std::uniform_int_distribution<size_t>(0, earlier.size() - 1)(rng)];
            events.push_back(chance(0.5) ? std::function<void()>([old] { old->rewarded.closed(); })
                                         : [old] { old->rewarded.earned({}); });
        }
        std::shuffle(events.begin(), events.end(), rng);
        size_t half = events.size() / 2;

        // A second request while the video plays replaces the first callback, which never runs.
        int owner = id;
        auto raise = [&](size_t from, size_t to) {
            std::atomic<bool> done{false};
            std::thread network([&] {
                for (size_t i = from; i < to; ++i) events[i]();
                done = true;
            });
            for (int f = 0; !done && f < 3; ++f) Frame();  // drains while the network raises
            network.join();
            Frame();
        };
        raise(0, half);
        if (chance(0.2) && !calls.count(id)) {
            replaced.push_back(id);
            owner = ask();
        }
        raise(half, events.size());
        if (closed == 0) {  // end the video, so the next round can show another
            shown->rewarded.closed();
            Frame();
        }
        // Delivered once both end events came, on the second of them.
        expected[owner] = earned > 0;
        earlier.push_back(shown);
        if (earlier.size() > 8) earlier.erase(earlier.begin());
    }

    EXPECT_EQ(offMainThread.load(), 0);
    for (auto& [id, results] : calls) EXPECT_LE(results.size(), 1u) << "callback " << id;
    for (int id : replaced) EXPECT_FALSE(calls.count(id)) << "replaced callback " << id << " ran";
    int checked = 0;
    for (auto& [id, rewarded] : expected) {
        if (!rewarded) {
            EXPECT_FALSE(calls.count(id)) << "callback " << id << " ran without a reward";
            continue;
        }
        ASSERT_TRUE(calls.count(id)) << "callback " << id << " never ran";
        EXPECT_EQ(calls[id], std::vector<bool>{true});
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

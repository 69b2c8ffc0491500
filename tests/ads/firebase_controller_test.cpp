// The analytics bridge: nothing is sent before the dependency check has completed (on its own
// thread), nothing at all when it fails, and every event carries exactly one parameter.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ads/firebase_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace dd::services;

namespace {
// Holds the check until the test releases it from another thread.
struct HeldAnalytics final : AnalyticsService {
    // Empty until the bridge asks for the check; calling Complete before that would throw
    // std::bad_function_call.
    std::function<void(DependencyStatus)> pending;
    std::vector<std::string> sent;
    bool analyticsOn = false, crashOn = false;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        pending = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool on) override { analyticsOn = on; }
    void SetCrashCollectionEnabled(bool on) override { crashOn = on; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
        std::string line = name;
        // Ends each line with the parameter count, so a test sees a missing or extra one:
        // "level_win level=2 (1)".
        for (auto& x : p) line += " " + x.name + "=" + x.value;
        sent.push_back(line + " (" + std::to_string(p.size()) + ")");
    }
    void RecordNonFatal(const std::string& type, const std::string& m) override {
        sent.push_back("nonfatal " + type + ": " + m);
    }
    void Complete(DependencyStatus s) {
        // Joining before returning keeps the captured references valid and lets the test read the
        // results without a lock.
        std::thread([&] { pending(s); }).join();
    }
};

// Starts each test with the check requested but unanswered, so the test chooses when and how it
// completes.
class FirebaseTest : public ::testing::Test {
protected:
    dd::Engine engine;
    HeldAnalytics* held = nullptr;
    FirebaseController* bridge = nullptr;
    void SetUp() override {
        auto a = std::make_unique<HeldAnalytics>();
        held = a.get();
        InstallAnalytics(std::move(a));
        bridge = engine.CreateObject("Firebase")->AddComponent<FirebaseController>();
        engine.Tick(1.0f / 60);  // Start: the check begins
        ASSERT_TRUE(held->pending);
    }
    // The body runs before the engine member is destroyed, so the service is removed first and the
    // bridge goes after it.
    ~FirebaseTest() override { InstallAnalytics(nullptr); }
};
}  // namespace

// The early level_start is dropped rather than queued, which is why the final list begins with
// level_win.
TEST_F(FirebaseTest, EventsBeforeTheCheckCompletesAreDroppedThenSentWithOneParameter) {
    bridge->LogFirebaseEvent("level_start", "level", "1");
    EXPECT_TRUE(held->sent.empty());
    held->Complete(DependencyStatus::Available);
    EXPECT_TRUE(bridge->IsInitialized());
    EXPECT_TRUE(held->analyticsOn && held->crashOn);
    bridge->LogFirebaseEvent("level_win", "level", "2");
    // An empty name and value still make one parameter, recorded as "tap = (1)".
    bridge->LogFirebaseEvent("tap", "", "");
    bridge->LogCaughtException();
    EXPECT_EQ(held->sent,
              (std::vector<std::string>{
                  "level_win level=2 (1)", "tap = (1)",
                  "nonfatal InvalidOperationException: This exception should be caught"}));
}

TEST_F(FirebaseTest, AnUnavailableDependencyLeavesTheBridgeSilentForTheRun) {
    held->Complete(DependencyStatus::UnavailableUpdaterequired);
    bridge->LogFirebaseEvent("level_win", "level", "2");
    EXPECT_FALSE(bridge->IsInitialized());
    EXPECT_TRUE(held->sent.empty());
    // The deliberate throw does not depend on initialization, so it still happens after a failed
    // check.
    EXPECT_THROW(bridge->ThrowUncaughtException(), std::logic_error);
}

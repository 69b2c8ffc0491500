#pragma once
// The analytics bridge: at start-up it asks the analytics service (services::Analytics()) to
// check its dependencies; when they are available it switches analytics and crash collection on
// and marks itself initialised. Events are sent only once that is seen; earlier ones are dropped.
//
// The check completes on a worker thread. Its continuation writes only the shared state below,
// once each, IsFirebaseInitialized last, and the main thread reads that flag atomically; the
// state outlives the component, so a check that completes after it is gone is harmless.
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/services/analytics.h"

class FirebaseController : public dd::Component {
public:
    enum class InitResult { Success = 0, FailedMissingDependency = 1 };

    static inline dd::Ref<FirebaseController> Instance;

    std::string topic = "TestTopic";

    // Sends `_log` with exactly one parameter (`paramname`, `value`), even when both are empty,
    // and reports "analytics <_log> <paramname>=<value>". Dropped before initialisation.
    void LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                          const std::string& value);
    // Switches collection on (run by the dependency check's continuation).
    void InitializeFirebase();
    // Crash-reporter tests: an error nothing catches; an error caught and recorded as non-fatal.
    void ThrowUncaughtException();
    void LogCaughtException();

    bool IsInitialized() const { return state_->initialized.load(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    struct State {
        std::atomic<dd::services::AnalyticsService*> app{nullptr};
        std::atomic<InitResult> isFirebaseInit{InitResult::Success};
        std::atomic<bool> initialized{false};  // IsFirebaseInitialized
    };

private:
    static void Initialize(State& state);
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/*
 * Connects the game's events to the analytics service. Start asks for a dependency check, whose
 * continuation stores the service in the shared state and runs Initialize; LogFirebaseEvent sends
 * nothing until that has set the initialized flag. An exception from the service while
 * initialising or sending is logged and goes no further.
 */
#include "ads/firebase_controller.h"

#include <exception>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/report_line.h"

void FirebaseController::Awake() {
    if (!Instance) Instance = this;
}

// Only the component that holds Instance clears it, so destroying a duplicate leaves the first one
// in place.
void FirebaseController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void FirebaseController::Start() {
    dd::log::Info("FirebaseController Start");
    std::shared_ptr<State> state = state_;
    dd::services::AnalyticsService* service = &dd::services::Analytics();
    // The continuation holds the state by shared_ptr and does not capture this, because the
    // component may be destroyed before the check completes.
    service->CheckAndFixDependenciesAsync([state, service](dd::services::DependencyStatus status) {
        const char* name = dd::services::DependencyStatusName(status);
        dd::log::Info("Firebase dependency status=", name);
        if (status != dd::services::DependencyStatus::Available) {
            dd::log::Info("firebase dependency not available");
            dd::log::Error("Could not resolve all Firebase dependencies: ", name);
            return;
        }
        dd::log::Info("firebase dependency available");
        // Stored before Initialize, which reads it to choose the service.
        state->app = service;
        Initialize(*state);
    });
}

void FirebaseController::InitializeFirebase() {
    Initialize(*state_);
}

void FirebaseController::Initialize(State& state) {
    dd::log::Info("------ InitializeFirebase");
    state.isFirebaseInit = InitResult::Success;
    dd::services::AnalyticsService* app = state.app.load();
    if (!app) app = &dd::services::Analytics();
    try {
        app->SetAnalyticsCollectionEnabled(true);
        app->SetCrashCollectionEnabled(true);
        // Reached only when both calls above returned; if either throws, the flag stays false and
        // later events are dropped.
        state.initialized = true;
    } catch (const std::exception& e) {
        dd::log::Info("Firebase Init Exception=", e.what());
        // Sends nothing: the bridge is not initialised. Kept for the log line.
        dd::log::Info("------ LogFirebaseEvent IsFirebaseInitialized=False");
    }
}

void FirebaseController::LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                                          const std::string& value) {
    bool initialized = state_->initialized.load();
    dd::log::Info("------ LogFirebaseEvent IsFirebaseInitialized=", initialized ? "True" : "False");
    if (!initialized) return;
    try {
        dd::services::AnalyticsService* app = state_->app.load();
        if (!app) app = &dd::services::Analytics();
        app->LogEvent(_log, {{paramname, value}});
        // Comes after LogEvent, so an event that threw leaves no report line. A level 7 win reads
        // "analytics level_win level=7".
        dd::report::Line("analytics " + _log + " " + paramname + "=" + value);
    } catch (const std::exception& e) {
        dd::log::Info("----- FireBaseException___", e.what());
    }
}

void FirebaseController::ThrowUncaughtException() {
    dd::log::Info("Causing a platform crash.");
    throw std::logic_error("Uncaught exception created from UI.");
}

void FirebaseController::LogCaughtException() {
    dd::log::Info("Catching an logging an exception.");
    try {
        throw std::logic_error("This exception should be caught");
    } catch (const std::exception& e) {
        // Goes straight to the service without looking at the initialized flag.
        dd::services::Analytics().RecordNonFatal("InvalidOperationException", e.what());
    }
}

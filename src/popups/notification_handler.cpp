#include "popups/notification_handler.h"

#include <random>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/services/notifications.h"

void NotificationHandler::Awake() {
    if (Instance && Instance.get() != this) {
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().engine().DontDestroyOnLoad(&gameObject());
    if (dd::PlayerPrefs::GetInt("Stopnotification", 0) == 1)
        dd::PlayerPrefs::SetInt("Notificationtimerindex", 0);
    // The cancel and the new series are written as one: one sync, never half a series.
    dd::services::NotificationBatch batch(dd::services::Notifications());
    dd::services::Notifications().CancelAll();
    Notificationindexvalue = dd::PlayerPrefs::GetInt("Notificationtimerindex", 0);
    for (size_t i = 0; i < Allnotificaiontexts.size() && i < AllTimervalueinhrs.size(); ++i) {
        Timervalueinhrs = AllTimervalueinhrs[i];
        content = Allnotificaiontexts[i];
        SetNotifications("");
    }
}

void NotificationHandler::SetNotifications(std::string) {
    dd::services::NotificationParams p;
    // Ids come from a generator of their own: drawing them from the game's shared one would
    // change what a level does for a given seed depending on whether the series was made.
    static std::mt19937 ids{std::random_device{}()};
    p.id = std::uniform_int_distribution<int>(0, 2147483646)(ids);
    p.delayHours = Timervalueinhrs;
    p.title = dd::services::App().DisplayName();
    p.message = " " + content;
    p.ticker = "Ticker";
    p.sound = p.vibrate = p.lights = true;
    p.smallIcon = "bell";
    p.smallIconColor = {0, 0.5f, 0, 1};
    p.largeIcon = "app_icon";
    dd::services::Notifications().Schedule(p);
}

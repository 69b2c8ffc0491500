#pragma once
// The reminder series: when the game starts, every reminder scheduled before is cancelled and one
// is scheduled per text of `Allnotificaiontexts`, the first due 72 hours later and each next one
// 72 hours after that (14 at most, up to 42 days). The title is the game's name and every message
// begins with a space. Texts beyond the fourteenth have no delay and are not scheduled.
//
// It lives on an object every scene carries; the first copy schedules and survives scene
// changes, later copies remove themselves, so the series is made once per start of the game.
#include <string>
#include <vector>

#include "platform/core/component.h"

class NotificationHandler : public dd::Component {
public:
    static inline dd::Ref<NotificationHandler> Instance;

    std::vector<std::string> Allnotificaiontexts;  // the reminder messages, in series order

    // Schedules one reminder from the current text and delay; the type is not used.
    void SetNotifications(std::string NotificationType);

    void Awake() override;

private:
    std::string content;
    std::vector<int> AllTimervalueinhrs = {72,  144, 216, 288, 360, 432, 504,
                                           576, 648, 720, 792, 864, 936, 1008};
    int Timervalueinhrs = 10;
    int Notificationindexvalue = 0;
};

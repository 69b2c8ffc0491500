/*
 * Stamps the moment of leaving on quit and on pause, not on resume.
 */
#include "popups/leave_stamp.h"

#include "popups/date_controller.h"

void LeaveStamp::OnApplicationQuit() {
    DateController::SetGameLeftLastTime();
}

void LeaveStamp::OnApplicationPause(bool paused) {
    if (paused) DateController::SetGameLeftLastTime();
}

#pragma once
// The failure zone: a trigger area that catches lost balls. Each ball tagged "Ball" entering it is
// counted in UIManager::count and retagged "CollidedBall" (so no zone counts it again and it wakes
// no other ball). A ball lost while the goal container holds fewer than the goal schedules the
// fail routine 3 s later; the routine shows the level-failed panel once per zone and sets the
// outcome to LF, unless the level was won first (a level has one outcome) or the container
// holds the goal by then (it is about to win).
//
// When the zone starts it resets the level's shared counters and the outcome to Play. Needs the
// GameManager (the goal) and the UIManager (the panel) in the scene.
#include "platform/core/component.h"

class FailCollider : public dd::Component {
public:
    // Balls the goal container has received during this level (written by the container).
    static inline int BowlCollectedCount = 0;

    int count = 0;       // balls lost before the latest one
    int TotalBalls = 0;  // Ball components present when the zone started
    int i = 0;           // times the fail routine acted; it acts only while this is 0

    // The fail routine (a timed call).
    void LevelFail();

    void Start() override;
    void OnTriggerEnter2D(dd::Collider2D& other) override;

private:
    void CheckFailure();
};
